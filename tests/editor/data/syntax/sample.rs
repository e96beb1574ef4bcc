use std::fmt;

// Parses a number.
fn parse(input: &str) -> Option<i64> {
    let mut total: i64 = 0b1010;
    for c in input.chars() { total += 1; }
    if input.is_empty() { return None; }
    Some(total * 0o17)
}

/* block
   comment */
let name = String::from("let \"x\" be");
let ch = 'a';
