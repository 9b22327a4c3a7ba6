import { describe, expect, it } from 'vitest';
import { cleanTerminalOutput, renderTerminalSpans, TerminalStream } from './terminal_text';

const E = '\u001b';

describe('cleaning terminal output', () => {
  it.each([
    ['plain text stays', 'hello\tworld\n', 'hello\tworld\n'],
    ['SGR sequences stay', `${E}[31mfail${E}[0m`, `${E}[31mfail${E}[0m`],
    ['cursor moves go', `a${E}[2Kb${E}[1Ac`, 'abc'],
    ['private modes go', `${E}[?25lhidden cursor${E}[?25h`, 'hidden cursor'],
    ['a window title ended by BEL goes', `${E}]0;title\u0007text`, 'text'],
    ['a window title ended by ESC \\ goes', `${E}]2;t${E}\\text`, 'text'],
    ['a title spanning lines goes whole', `${E}]0;a\nb\u0007c`, 'c'],
    ['character sets 0, 1 and 2 go', `${E}(0x${E})1B`, 'xB'],
    ['another character set is no sequence', `${E})Bx`, ')Bx'],
    ['keypad modes go', `${E}=a${E}>b${E}<c`, 'abc'],
    ['progress redraws keep the last state', 'Progress 10%\rProgress 50%\rProgress 100%\nnext', 'Progress 100%\nnext'],
    ['a trailing carriage return empties the line', 'abc\r', ''],
    ['other controls go, tab and newline stay', 'a\u0000b\u0007c\u0008d\u007fe\tf\n', 'abcde\tf\n'],
    ['a stray ESC goes, its text stays', `${E}xyz`, 'xyz'],
    ['an unfinished control sequence leaves its text', `${E}[3`, '[3'],
    ['an unfinished window title leaves its text', `${E}]0;t`, ']0;t'],
    ['a sequence inside an unfinished title still counts', `${E}]x${E}[31mred`, `]x${E}[31mred`],
  ])('%s', (_name, input, want) => expect(cleanTerminalOutput(input)).toBe(want));
});

describe('SGR colours and styles', () => {
  const spans = (raw: string) => renderTerminalSpans(cleanTerminalOutput(raw)).spans;
  it.each([
    ['31 then 0 shows only the word, in red', `${E}[31mfail${E}[0m`, [{ text: 'fail', color: '#f87171' }]],
    ['bright colours', `${E}[92mok`, [{ text: 'ok', color: '#86efac' }]],
    ['bold and dim, cleared by 22', `${E}[1;2mx${E}[22my`, [{ text: 'x', bold: true, dim: true }, { text: 'y' }]],
    ['italic and underline, cleared by 23 and 24', `${E}[3;4mx${E}[23my${E}[24mz`, [{ text: 'x', italic: true, underline: true }, { text: 'y', underline: true }, { text: 'z' }]],
    ['39 clears only the colour', `${E}[1;34mx${E}[39my`, [{ text: 'x', bold: true, color: '#60a5fa' }, { text: 'y', bold: true }]],
    ['no parameters mean 0', `${E}[31mx${E}[my`, [{ text: 'x', color: '#f87171' }, { text: 'y' }]],
    ['unknown codes are ignored', `${E}[38;5;200mx`, [{ text: 'x' }]],
    ['a kept private SGR is skipped', `${E}[?1mx`, [{ text: 'x' }]],
    ['style carries across lines', `${E}[32ma\nb`, [{ text: 'a\nb', color: '#4ade80' }]],
  ])('%s', (_name, raw, want) => expect(spans(raw)).toEqual(want));
});

describe('the chunk-by-chunk stream', () => {
  const SAMPLE = [
    `${E}[1mRUN${E}[22m v3\n`, `Collecting 0%\rCollecting 50%\rCollecting 100%\n`, ` ${E}[32m✓${E}[0m src/a.test.ts\n`,
    `${E}]0;title\u0007${E}[?25l`, `${E}[31mred ${E}[1;4mbold${E}[0m plain\r\n`, `${E}(0x${E}=y\u0000z\tq\n`, `${E}]0;open title`, `\nmore${E}[3`,
    `3mitalic${E}[23m`, `${E}xtail`,
  ].join('');

  // Every split of the sample into pieces (fixed seeds) gives the whole-text pass after every piece.
  it.each([1, 2, 3, 7, 11, 64])('matches the whole-text pass with pieces of up to %i characters', (size) => {
    let seed = size;
    const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
    const stream = new TerminalStream();
    let seen = '';
    for (let at = 0; at < SAMPLE.length; ) {
      const piece = SAMPLE.slice(at, at + 1 + Math.floor(random() * size));
      at += piece.length;
      seen += piece;
      stream.push(piece);
      expect(stream.spans()).toEqual(renderTerminalSpans(cleanTerminalOutput(seen)).spans);
    }
  });
});
