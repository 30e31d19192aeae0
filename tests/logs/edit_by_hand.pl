#!/usr/bin/perl
# Edits a log as a user edits one by hand, without changing what it does:
# tabs for indentation, comments on lines of their own and after statements,
# blank lines, numbers without their zero decimals, calls over two lines, and
# VBScript in other case. Reads the log on standard input, writes the edited
# one; the argument is the language, JS or VB.
use strict; use warnings;
my $vb = lc($ARGV[0]) eq 'vb'; local $/; binmode STDIN; binmode STDOUT;
my $t = <STDIN>;
$t =~ s/^((?:    )+)/"\t" x (length($1) \/ 4)/gem;
$t =~ s/\b(\d+)\.000000\b/$1/g;
$t =~ s/\b(\d+\.5)00000\b/$1/g;
if (!$vb) {
  $t =~ s/^(\t*\w+\.put\w+\(.*\);)\r$/$1 \/\/ edited\r/gm;
  $t =~ s/^(var id\w+ = charIDToTypeID\( "\w+" \);\r\n)(?=\tvar desc)/$1\/\/ a note of mine\r\n\r\n/gm;
  $t =~ s/new ActionDescriptor\(\)/new ActionDescriptor( \/* made *\/ )/g;
  $t =~ s/^(\t*\w+\.putBoolean\( id\w+,) /$1\r\n\t\t\t/gm;
} else {
  $t =~ s/^(\t*)DIM /$1Dim /gm;
  $t =~ s/^(\t*)Call (desc\d+\.)PutBoolean/$1call $2putboolean/gm;
  $t =~ s/^(\t*Call \w+\.Put\w+\(.*\))\r$/$1 ' edited\r/gm;
  $t =~ s/^(dialogMode = 3\r\n)/$1' a note of mine\r\n\r\nREM and another\r\n/gm;
  $t =~ s/^(\t*call \w+\.putboolean\( id\w+,) /$1 _\r\n\t\t\t/gm;
}
print $t;
