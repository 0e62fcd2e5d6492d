#pragma once

// Text tree files the parser's tests and the fuzz target's seed writer share, each with the
// tree it parses into, written by DumpTextTree (TextTreeTests.cpp): each node as its type and
// text, its children in parentheses, siblings separated by blanks.

#include <string_view>

namespace text_tree_test {

using namespace std::string_view_literals;

struct TreeCase {
    const char* m_pcName; // the seed's file name
    std::string_view m_kText;
    const char* m_pcTree;
};

// A key of 300 characters, kept as its first 255 (all "a"), with the value 1.
inline constexpr std::string_view kLongWordText =
    "#"
    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"
    " :1"sv;
inline constexpr char kLongWordName[] = "long-word.ini";

inline constexpr TreeCase kTreeCases[] = {
    {"key-value-and-block.ini", "#A :1\n#B {\n    #C :2\n}\n"sv, "#A(:1) #B({}(#C(:2)))"},
    {"quoted-value.ini", "#A :\"x y\"\n"sv, "#A(:x y)"},
    {"quoted-specials.ini", "#A :\"#{}:/ // /*\"\n#B :2"sv, "#A(:#{}:/ // /*) #B(:2)"},
    {"quoted-key.ini", "#\"a b\" :1"sv, "#a b(:1)"},
    {"unclosed-quote.ini", "#A :\"x y\n#B :2"sv, "#A(:x y\n#B :2)"},
    {"no-blanks.ini", "#A:1#B{#C:2}"sv, "#A(:1) #B({}(#C(:2)))"},
    {"line-comments.ini", "// head\n#A :1 // tail #X :9\n#B :2 //"sv, "#A(:1) #B(:2)"},
    {"block-comment.ini", "/* #X :9 */#A /* \n */ :1"sv, "#A(:1)"},
    {"asterisks-before-slash.ini", "/* a **/ #X :9 */ #B :2"sv, "#B(:2)"},
    {"three-asterisks.ini", "/* a ***/ #B :2"sv, "#B(:2)"},
    {"slash-after-opening.ini", "/*/ #X :9 */ #B :2"sv, "#B(:2)"},
    {"unclosed-block-comment.ini", "#A :1 /* #X :9"sv, "#A(:1)"},
    {"word-then-slash.ini", "#A :1/x #B :2/*c*/#C :3"sv, "#A(:1) #B(:2) #C(:3)"},
    {"stray-close.ini", "} #A :1 }"sv, "#A(:1)"},
    {"empty.ini", ""sv, ""},
    {"words-between.ini", "junk #A :1 more words #B :2"sv, "#A(:1) #B(:2)"},
    {"key-without-value.ini", "#A #B :1"sv, "#A #B(:1)"},
    {"key-at-end.ini", "#A :1 #"sv, "#A(:1)"},
    {"value-missing-at-end.ini", "#A :"sv, "#A"},
    {"loose-value-and-block.ini", ":1 { #C :2 }"sv, ":1 {}(#C(:2))"},
    {"unclosed-block.ini", "#A { #B :1"sv, "#A({(#B(:1)))"},
    {"special-key.ini", "#{ :1"sv, "#{(:1)"},
    {"special-value.ini", "#A :} #B :2"sv, "#A(:}) #B(:2)"},
    {"word-characters.ini", "#A.b-c_d\\e :-1.5"sv, "#A.b-c_d\\e(:-1.5)"},
    {"high-bytes.ini", "#A\xB0\xA1:\"\xB0\xA1\""sv, "#A(:\xB0\xA1)"},
    {"last-word-at-end.ini", "#HeightScale :0.01"sv, "#HeightScale(:0.01)"},
    {"crlf.ini", "#A\r\n:1\r\n#B :\"x\r\ny\"\r\n"sv, "#A(:1) #B(:x\ny)"},
    {"lone-cr.ini", "#A\r:1\r#B :\"x\ry\""sv, "#A(:1) #B(:x\ry)"},
    {"ctrl-z.ini", "#A :1\x1A#B :2"sv, "#A(:1)"},
    {"nul.ini", "#A :1\0#B :2"sv, "#A(:1)"},
    {"nested-blocks.ini", "#A { #B { #C { #D :4 } } #E :5 }"sv,
     "#A({}(#B({}(#C({}(#D(:4))))) #E(:5)))"},
};

} // namespace text_tree_test
