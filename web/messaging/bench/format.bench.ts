// @vitest-environment node
/**
 * Figures for the message text format (run: npm run bench:format -w web). Goals: the parser on 20 kB
 * of adversarial text under 20 ms, 1,000 typical messages under 50 ms, encodeMentions with 2,000
 * candidate names on 4 kB of text under 5 ms. The plain-prose run is the baseline for ratios.
 */
import { bench, describe } from 'vitest';
import { encodeMentions } from '../lib/mentions';
import { parseMessage } from '../lib/message_format';
import { parseInline } from '../lib/inline_parser';

/** A seeded generator so every run measures the same text. */
function seeded(seed: number) {
  let s = seed >>> 0;
  return () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

function adversarial(bytes: number): string {
  const random = seeded(7);
  const pieces = ['*', '**', '***', '~', '~~', '`', '```', '[', '[a](', '](http://x ', 'word ', 'x', '<@', '@'];
  let out = '';
  while (out.length < bytes) out += pieces[Math.floor(random() * pieces.length)];
  return out.slice(0, bytes);
}

const PROSE = 'The quick brown fox jumps over the lazy dog while the team reviews the release notes. ';
const plain20k = PROSE.repeat(Math.ceil(20_000 / PROSE.length)).slice(0, 20_000);
const adversarial20k = adversarial(20_000);
const unclosedStars20k = '*a '.repeat(6_700).replace(/ /g, '\n');
const openBrackets20k = '[a '.repeat(6_700);
const blankFenceHead20k = '```' + ' '.repeat(20_000) + 'x\ncode\n```';

const TYPICAL = [
  'Morning all! Standup in 5 minutes.',
  'Thanks <@u_ana>, **merged** the fix. See https://git.example.dev/zo/pull/481 for details.',
  'Can someone review [the draft](https://docs.example.dev/d/42)? @Bo you had thoughts on *section 3*.',
  '- ship the build\n- update the `CHANGELOG`\n- tell ~~everyone~~ the support team',
  '> We should keep the old endpoint until March\nAgreed, I will add a note.',
  '```ts|retry.ts\nexport async function retry(fn: () => Promise<void>, times = 3) {\n  for (let i = 0; i < times; i++) {\n    try { return await fn(); } catch {}\n  }\n}\n```',
  '# Release 1.4\n1. migrations\n2. flags\n3. announce',
  'lunch? 🍜',
  'ok <@u_bo> <@u_cy> — ***urgent***: the staging DB is full',
  'Ticket https://tracker.example.dev/T-1234 is blocked on `config/acl` changes.',
];
const typical1000 = Array.from({ length: 1_000 }, (_, i) => TYPICAL[i % TYPICAL.length]!);

const mentionRandom = seeded(11);
const FIRST = ['Ana', 'Bo', 'Cy', 'Dee', 'Eli', 'Fay', 'Gus', 'Hal', 'Ivy', 'Jo', 'Kai', 'Lu', 'Mo', 'Ned'];
const candidates = Array.from({ length: 2_000 }, (_, i) => ({
  id: `u_${i}`,
  name: `${FIRST[i % FIRST.length]} ${String.fromCharCode(65 + (i % 26))}${'abcdefgh'.slice(0, 2 + (i % 6))}${i}`,
}));
let mentionText = '';
while (mentionText.length < 4_000) {
  const c = candidates[Math.floor(mentionRandom() * candidates.length)]!;
  mentionText += mentionRandom() < 0.3 ? `hey @${c.name}, ` : 'please see the notes from mail@example.dev today. ';
}

describe('parser, 20 kB', () => {
  bench('plain prose (baseline)', () => void parseMessage(plain20k));
  bench('adversarial mix of * ~ ` [', () => void parseMessage(adversarial20k));
  bench('adversarial, inline rules over the whole text (preview)', () => void parseInline(adversarial20k));
  bench('unclosed single stars', () => void parseMessage(unclosedStars20k));
  bench('open brackets', () => void parseMessage(openBrackets20k));
  bench('fence head of 20,000 blanks', () => void parseMessage(blankFenceHead20k));
});

describe('parser, typical messages', () => {
  bench('1,000 typical messages', () => {
    for (const m of typical1000) parseMessage(m);
  });
});

describe('encodeMentions', () => {
  bench('2,000 candidates on 4 kB', () => void encodeMentions(mentionText, candidates));
});
