#!/usr/bin/env perl
# Generates the stand-in host's compiled-in mapping tables (C++ source) for the character sets
# that ICU's data lacks or maps wrongly, from the mapping data of Perl's Encode module, and the
# header of the values in them that are not characters (the sentinels), so that the layout is
# written once, here. Both are committed (hostsim/fmwrapper/codec_tables_data.cpp and
# codec_table_sentinels.h) with the versions of Perl and Encode they came from; the test
# generated_codec_tables runs this script and compares, and scripts/generate/check.sh --update
# writes them anew.
#
# Usage: gen-encoding-tables.pl OUTPUT.cpp SENTINELS.h
#
# How a table is found: every single byte, and every pair of a lead byte (a byte that is not a
# character by itself) with any second byte, is decoded with Encode's strict check; what decodes
# whole is a mapping. The sets here are one- and two-byte sets. Where Encode leaves a byte of
# 0x00-0x7F without a mapping, that byte reads as its ASCII character: every one of these sets
# has ASCII there, and Encode's tables drop DEL everywhere and, in MacArabic and MacHebrew, the
# left-to-right copies of the punctuation and digits that those sets repeat at 0xA0-0xFF.
# Writing: when several byte sequences read as the same text, the one Encode->encode gives is
# written; where Encode writes none of them (its tables cannot write mappings to several code
# points), the lowest sequence is written. The question mark is the exception: it is always
# written as 0x3F, the byte the host writes for every character a set cannot write, so that
# writing is stable after one round trip (Encode writes MacHebrew's "?" as its right-to-left
# copy 0xBF).
use strict;
use warnings;
use Encode ();

# C++ name, Encode name, the host's name for the set.
my @TABLES = (
    [ 'cp437',          'cp437',          'dos' ],
    [ 'macJapanese',    'MacJapanese',    'x-mac-japanese' ],
    [ 'macKorean',      'MacKorean',      'x-mac-korean' ],
    [ 'johab',          'johab',          'johab' ],
    [ 'macChineseTrad', 'MacChineseTrad', 'x-mac-chinesetrad' ],
    [ 'macChineseSimp', 'MacChineseSimp', 'x-mac-chinesesimp' ],
    [ 'macArabic',      'MacArabic',      'x-mac-arabic' ],
    [ 'macHebrew',      'MacHebrew',      'x-mac-hebrew' ],
);

# Sentinels of the decoding and writing arrays, emitted into SENTINELS.h for codec_table.h.
my $SEQUENCE_BASE  = 0xD800;    # 0xD800 + k: sequence k of the table's sequence pool
my $SEQUENCE_LIMIT = 0x400;
my $LEAD_BYTE      = 0xDC00;
my $UNMAPPED       = 0xDC01;
my $NO_ROW         = 0xFF;
my $NO_BYTES       = 0xFFFF;    # a unit with no bytes of its own

# What the host writes for a character that a set cannot write (codec_table.cpp's kQuestionMark).
my $QUESTION_MARK = '?';

my $output    = shift @ARGV or die "usage: $0 OUTPUT.cpp SENTINELS.h\n";
my $sentinels = shift @ARGV or die "usage: $0 OUTPUT.cpp SENTINELS.h\n";
my $versions  = sprintf( "Perl %vd's Encode %s", $^V, $Encode::VERSION );

# The text that these bytes decode to, whole and strictly, or undef.
sub decode_whole {
    my ( $encoding, $bytes ) = @_;
    my $rest = $bytes;
    my $text = Encode::decode( $encoding, $rest, Encode::FB_QUIET );
    return ( defined $text && length $text && $rest eq '' ) ? $text : undef;
}

# The bytes Encode writes for this text, or undef when it cannot write it.
sub encode_strict {
    my ( $encoding, $text ) = @_;
    my $bytes = eval { Encode::encode( $encoding, $text, Encode::FB_CROAK | Encode::LEAVE_SRC ) };
    return $bytes;
}

sub units_of {
    my ($text) = @_;
    my @units;
    for my $cp ( map { ord } split //, $text ) {
        die sprintf( "code point U+%04X beyond the BMP is not supported by the table format\n", $cp )
          if $cp > 0xFFFF;
        die sprintf( "surrogate U+%04X in a mapping\n", $cp ) if $cp >= 0xD800 && $cp <= 0xDFFF;
        push @units, $cp;
    }
    return @units;
}

sub byte_code {
    my ($bytes) = @_;
    return ord($bytes) if length($bytes) == 1;
    die sprintf( "byte sequence %s is not one or two bytes\n", unpack( 'H*', $bytes ) ) if length($bytes) != 2;
    my $code = ( ord( substr( $bytes, 0, 1 ) ) << 8 ) | ord( substr( $bytes, 1, 1 ) );
    die "a pair with a first byte below 0x80 or the pair 0xFF 0xFF cannot be stored\n"
      if $code < 0x8000 || $code == $NO_BYTES;
    return $code;
}

# Reads one set out of Encode: its single bytes, its pairs, and which bytes follow a lead byte.
sub read_set {
    my ($encoding) = @_;
    Encode::find_encoding($encoding) or die "Perl's Encode has no encoding $encoding\n";
    my ( %single, %pair, %is_trail, %lead, @ascii_filled );
    for my $b ( 0 .. 255 ) {
        my $text = decode_whole( $encoding, chr $b );
        $single{$b} = $text if defined $text;
    }
    for my $l ( grep { !exists $single{$_} } 0 .. 255 ) {
        for my $t ( 0 .. 255 ) {
            my $text = decode_whole( $encoding, chr($l) . chr($t) );
            next unless defined $text;
            $pair{ $l * 256 + $t } = $text;
            $lead{$l}     = 1;
            $is_trail{$t} = 1;
        }
    }
    for my $b ( 0 .. 0x7F ) {
        next if exists $single{$b} || $lead{$b};
        $single{$b} = chr $b;
        push @ascii_filled, $b;
    }
    return { single => \%single, pair => \%pair, lead => \%lead, is_trail => \%is_trail,
             ascii_filled => \@ascii_filled };
}

# For every text that some byte sequence reads as, the one sequence written for it.
sub choose_written {
    my ( $encoding, $set ) = @_;
    my %readers;    # text => [byte strings that read as it]
    push @{ $readers{ $set->{single}{$_} } }, chr $_ for keys %{ $set->{single} };
    for my $code ( keys %{ $set->{pair} } ) {
        push @{ $readers{ $set->{pair}{$code} } }, chr( $code >> 8 ) . chr( $code & 0xFF );
    }
    my %written;
    for my $text ( keys %readers ) {
        my @candidates = sort @{ $readers{$text} };
        if ( $text eq $QUESTION_MARK && grep { $_ eq $QUESTION_MARK } @candidates ) {
            $written{$text} = $QUESTION_MARK;
            next;
        }
        my $preferred  = encode_strict( $encoding, $text );
        my ($chosen) = grep { defined $preferred && $_ eq $preferred } @candidates;
        $written{$text} = $chosen // $candidates[0];
    }
    return \%written;
}

sub hex_list {
    my ( $width, @values ) = @_;
    my @lines;
    my $per_line = $width == 2 ? 16 : 12;
    for ( my $i = 0 ; $i < @values ; $i += $per_line ) {
        my $last = $i + $per_line - 1;
        $last = $#values if $last > $#values;
        push @lines, '    ' . join( ', ', map { sprintf( "0x%0*X", $width, $_ ) } @values[ $i .. $last ] ) . ',';
    }
    return join( "\n", @lines );
}

sub emit_table {
    my ( $out, $name, $encoding, $host_name ) = @_;
    my $set     = read_set($encoding);
    my $written = choose_written( $encoding, $set );

    # The pool of mappings to several code points, in code unit order; decoding refers to them by
    # index and encoding searches them.
    my @sequences = sort {
        my @a = units_of($a);
        my @b = units_of($b);
        my $n = @a < @b ? @a : @b;
        for my $i ( 0 .. $n - 1 ) { return $a[$i] <=> $b[$i] if $a[$i] != $b[$i] }
        return @a <=> @b;
    } grep { length > 1 } keys %$written;
    die "$encoding: too many mappings to several code points\n" if @sequences > $SEQUENCE_LIMIT;
    my %sequence_index = map { $sequences[$_] => $_ } 0 .. $#sequences;

    my $decoded = sub {
        my ($text) = @_;
        return $SEQUENCE_BASE + $sequence_index{$text} if length $text > 1;
        my ($unit) = units_of($text);
        die sprintf( "%s: U+%04X collides with a sentinel\n", $encoding, $unit )
          if $unit >= 0xD800 && $unit <= 0xDFFF;
        return $unit;
    };

    my @single = map {
        exists $set->{single}{$_} ? $decoded->( $set->{single}{$_} )
          : $set->{lead}{$_}      ? $LEAD_BYTE
          : $UNMAPPED
    } 0 .. 255;

    my @trails = sort { $a <=> $b } keys %{ $set->{is_trail} };
    my ( $trail_first, $trail_count ) = ( 0, 0 );
    if (@trails) {
        $trail_first = $trails[0];
        $trail_count = $trails[-1] - $trails[0] + 1;
    }
    my @leads = sort { $a <=> $b } keys %{ $set->{lead} };
    die "$encoding: too many lead bytes\n" if @leads >= $NO_ROW;
    my %row_of   = map { $leads[$_] => $_ } 0 .. $#leads;
    my @lead_row = map { $row_of{$_} // $NO_ROW } 0 .. 255;
    my @pairs;
    for my $l (@leads) {
        for my $t ( $trail_first .. $trail_first + $trail_count - 1 ) {
            my $text = $set->{pair}{ $l * 256 + $t };
            push @pairs, defined $text ? $decoded->($text) : $UNMAPPED;
        }
    }
    my @is_trail = map { $set->{is_trail}{$_} ? 1 : 0 } 0 .. 255;

    my ( @sequence_units, @sequence_start, @sequence_bytes );
    for my $text (@sequences) {
        push @sequence_start, scalar @sequence_units;
        push @sequence_units, units_of($text);
        push @sequence_bytes, byte_code( $written->{$text} );
    }
    push @sequence_start, scalar @sequence_units;
    my $longest = 0;
    for my $text (@sequences) { $longest = length $text if length $text > $longest }

    # Writing single characters: 256-unit blocks of byte codes, one for each page of the BMP that
    # has any (block 0, all kNoBytes, stands for the others); and a bitmap of the units that begin
    # a mapping to several code points.
    my %unit_bytes = map { ord($_) => byte_code( $written->{$_} ) } grep { length == 1 } keys %$written;
    my @page_block = (0) x 256;
    my @unit_blocks = ( ($NO_BYTES) x 256 );
    for my $page ( 0 .. 255 ) {
        my @block = map { $unit_bytes{ $page * 256 + $_ } // $NO_BYTES } 0 .. 255;
        next unless grep { $_ != $NO_BYTES } @block;
        $page_block[$page] = @unit_blocks / 256;
        push @unit_blocks, @block;
    }
    my @sequence_starts = (0) x 8192;
    for my $text (@sequences) {
        my ($unit) = units_of($text);
        $sequence_starts[ $unit >> 3 ] |= 1 << ( $unit & 7 );
    }
    my $filled = join( ' ', map { sprintf '0x%02X', $_ } @{ $set->{ascii_filled} } ) || 'none';
    print $out <<"EOT";

// $host_name: Encode's $encoding; ${\ scalar(keys %{ $set->{single} }) } single bytes, ${\ scalar(keys %{ $set->{pair} }) } pairs,
// ${\ scalar(@sequences) } mappings to several code points; read as ASCII where Encode has none: $filled.
namespace ${name}Data {
constexpr char16_t singleByte[256] = {
${\ hex_list(4, @single) }
};
constexpr std::uint8_t leadRow[256] = {
${\ hex_list(2, @lead_row) }
};
constexpr std::uint8_t isTrail[256] = {
${\ hex_list(2, @is_trail) }
};
constexpr char16_t pairs[] = {
${\ (@pairs ? hex_list(4, @pairs) : '    0') }
};
constexpr char16_t sequenceUnits[] = {
${\ (@sequence_units ? hex_list(4, @sequence_units) : '    0') }
};
constexpr std::uint16_t sequenceStart[] = {
${\ hex_list(4, @sequence_start) }
};
constexpr std::uint16_t sequenceBytes[] = {
${\ (@sequence_bytes ? hex_list(4, @sequence_bytes) : '    0') }
};
constexpr std::uint16_t pageBlock[256] = {
${\ hex_list(4, @page_block) }
};
constexpr std::uint16_t unitBytes[] = {
${\ hex_list(4, @unit_blocks) }
};
[[maybe_unused]] constexpr std::uint8_t sequenceStarts[] = { // unused in a set without sequences
${\ (@sequences ? hex_list(2, @sequence_starts) : '    0') }
};
} // namespace ${name}Data

const MappingTable $name = {
    "$encoding", ${name}Data::singleByte, ${name}Data::leadRow, ${name}Data::isTrail, ${name}Data::pairs,
    ${\ sprintf('0x%02X', $trail_first) }, $trail_count, ${name}Data::sequenceUnits, ${name}Data::sequenceStart, ${name}Data::sequenceBytes,
    ${\ scalar(@sequences) }, $longest, ${name}Data::pageBlock, ${name}Data::unitBytes,
    ${\ (@sequences ? "${name}Data::sequenceStarts" : 'nullptr') },
};
EOT
}

# Writes the file whole, or not at all.
sub write_file {
    my ( $path, $text ) = @_;
    open my $file, '>', "$path.tmp" or die "cannot write $path.tmp: $!\n";
    print $file $text;
    close $file or die "cannot write $path.tmp: $!\n";
    rename "$path.tmp", $path or die "cannot rename $path.tmp: $!\n";
}

my $tables = '';
open my $out, '>', \$tables or die "cannot write in memory: $!\n";
print $out <<"EOT";
// Mapping tables of the stand-in host's codecs, generated from $versions by
// scripts/generate/gen-encoding-tables.pl. Do not edit: regenerate with
// scripts/generate/check.sh --update.
// clang-format off
#include "codec_table.h"

#include <cstdint>

namespace hostsim::codecs::tables {
EOT
emit_table( $out, @$_ ) for @TABLES;
print $out "\n} // namespace hostsim::codecs::tables\n";
close $out;
write_file( $output, $tables );

write_file( $sentinels, sprintf( <<'EOT', $versions, $SEQUENCE_BASE, $SEQUENCE_LIMIT, $LEAD_BYTE, $UNMAPPED, $NO_ROW, $NO_BYTES ) );
// The values of the codecs' mapping tables that are not characters, generated with the tables by
// scripts/generate/gen-encoding-tables.pl, so that the tables and their reader agree on them;
// from %s. Do not edit: regenerate with scripts/generate/check.sh --update.
// clang-format off
#ifndef TGLOT_HOSTSIM_FMWRAPPER_CODEC_TABLE_SENTINELS_H
#define TGLOT_HOSTSIM_FMWRAPPER_CODEC_TABLE_SENTINELS_H

#include <cstddef>
#include <cstdint>

namespace hostsim::codecs::tables {

// Values of the decoding arrays (singleByte, pairs) that are not code units. Surrogates never
// stand for themselves in a mapping, so their range carries the sentinels.
constexpr char16_t kSequenceBase = 0x%04X;    // kSequenceBase + k: sequence k of the pool
constexpr std::size_t kSequenceLimit = 0x%X; // at most this many sequences per table
constexpr char16_t kLeadByte = 0x%04X;        // singleByte only: the first byte of a pair
constexpr char16_t kUnmapped = 0x%04X;        // no character
constexpr std::uint8_t kNoRow = 0x%02X;         // leadRow: not a lead byte

// The bytes written for one character of the BMP: a value below 0x100 is one byte, kNoBytes
// none, otherwise the high byte is the first of two.
constexpr std::uint16_t kNoBytes = 0x%04X;

} // namespace hostsim::codecs::tables

#endif // TGLOT_HOSTSIM_FMWRAPPER_CODEC_TABLE_SENTINELS_H
EOT
