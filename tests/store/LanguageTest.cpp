/*
 * Pins down how a language is found: by Languages::detect from a path, by Languages::sniff from
 * the text itself, and by Languages::fromRawValue from an exact name. The first two are driven by
 * tables of inputs and expected results, with a trace that names the failing row. They fall back
 * to plain when nothing matches, while fromRawValue gives nullopt.
 */
#include "store/Language.h"

#include <gtest/gtest.h>

namespace {

TEST(Language, DetectsByTheLastExtensionInAnyCase)
{
    // Only what follows the last dot of the file name counts: archive.tar.gz is judged by gz, and
    // the dot in /dir.py/file belongs to a folder. A name whose only dot comes first, such as
    // .bashrc, has no extension and stays plain.
    const std::pair<std::optional<QString>, Language> cases[] = {
        {std::nullopt, Language::plain},
        {QStringLiteral("/src/Makefile"), Language::plain},
        {QStringLiteral("/notes/notes.txt"), Language::plain},
        {QStringLiteral("/src/A.SWIFT"), Language::swift},
        {QStringLiteral("/tmp/archive.tar.gz"), Language::plain},
        {QStringLiteral("/app/Info.plist"), Language::html},
        {QStringLiteral("/img/logo.svg"), Language::html},
        {QStringLiteral("/src/main.m"), Language::c},
        {QStringLiteral("/src/app.tsx"), Language::javascript},
        {QStringLiteral("/src/lib.rs"), Language::rust},
        {QStringLiteral("/bin/run.command"), Language::shell},
        {QStringLiteral("/style/site.less"), Language::css},
        {QStringLiteral("/data/a.json"), Language::json},
        {QStringLiteral("/x/.bashrc"), Language::plain},
        {QStringLiteral("/dir.py/file"), Language::plain},
    };
    for (const auto &[path, expected] : cases) {
        SCOPED_TRACE(path.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(Languages::detect(path), expected);
    }
}

TEST(Language, RawValuesMatchExactly)
{
    EXPECT_EQ(Languages::fromRawValue(QStringLiteral("C/C++")), Language::c);
    EXPECT_EQ(Languages::fromRawValue(QStringLiteral("HTML/XML")), Language::html);
    EXPECT_EQ(Languages::fromRawValue(QStringLiteral("Текст")), Language::plain);
    // A near miss gives nullopt, not plain, so a caller can tell an unknown name from the real
    // plain one.
    for (const char *rejected : {"swift", "c", "SWIFT", "json", ""})
        EXPECT_EQ(Languages::fromRawValue(QString::fromLatin1(rejected)), std::nullopt) << rejected;
    // The loop below covers only what allCases() returns, so the fixed size catches a language
    // dropped from that list.
    ASSERT_EQ(Languages::allCases().size(), 10);
    for (const Language language : Languages::allCases())
        EXPECT_EQ(Languages::fromRawValue(rawValue(language)), language);
    EXPECT_EQ(displayName(Language::plain), QStringLiteral("Текст"));
    EXPECT_EQ(displayName(Language::c), QStringLiteral("C/C++"));
    // A language hashes like its raw name under the same seed.
    EXPECT_EQ(qHash(Language::rust, 7), qHash(QStringLiteral("Rust"), 7));
}

TEST(Language, SniffsMarkersInRuleOrder)
{
    // Some texts match several rules, and the expected value fixes which one wins. A #! line beats
    // what follows it, so #!/bin/sh with python run.py or a def below is still shell; #include
    // beats the fn main and let mut that would otherwise mean rust. Near misses show how much a
    // marker needs: const x = 1 is javascript but const x is plain, and color: red; is css only
    // inside braces.
    const std::pair<const char16_t *, Language> cases[] = {
        {u"  \n\t<!DOCTYPE HTML>\n<p>", Language::html},
        {u"<html><body>", Language::html},
        {u"text before <HTML> later", Language::html},
        {u"<?xml version=\"1.0\"?>", Language::html},
        {u"<svg xmlns='x'>", Language::html},
        {u"#!/usr/bin/env python3\nprint(1)", Language::python},
        {u"#!/usr/bin/env node\nconsole.log(1)", Language::javascript},
        {u"#!/bin/zsh\necho hi", Language::shell},
        {u"#!/bin/sh\npython run.py", Language::shell},
        {u"\n\n#!/bin/bash\n", Language::shell},
        {u"#!/bin/sh\ndef f(): pass", Language::shell},
        {u"{\"a\": 1}", Language::json},
        {u"{\"a\" : 1}", Language::json},
        {u"[1, 2, 3]", Language::plain},
        {u"#include <stdio.h>\nfn main() { let mut x = 1; }", Language::c},
        {u"#import <Foundation/Foundation.h>", Language::c},
        {u"fn main() { let mut x = 1; }", Language::rust},
        {u"fn main() {}", Language::plain},
        {u"func f() { let x = 1 }", Language::swift},
        {u"def f(x): return x", Language::python},
        {u"def f", Language::plain},
        {u"const x = 1", Language::javascript},
        {u"const x", Language::plain},
        {u"items.map(x => x)", Language::javascript},
        {u"body {\n  color: red;\n}", Language::css},
        {u"color: red;", Language::plain},
        {u"Просто заметка", Language::plain},
    };
    for (const auto &[text, expected] : cases) {
        const QString s = QString::fromUtf16(text);
        SCOPED_TRACE(s.toStdString());
        EXPECT_EQ(Languages::sniff(s), expected);
    }
}

} // namespace
