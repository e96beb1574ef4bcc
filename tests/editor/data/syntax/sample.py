#!/usr/bin/env python3
import os

def greet(name, count=3):
    """Says hello
    across lines, with 'quotes'."""
    if name is not None and count > 0.5:
        print("hello # not a comment", name)
    return f'done {name}'

class Greeter:
    pass  # a comment with "quotes"
value = 0xff + 1e10
