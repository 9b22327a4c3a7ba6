import { describe, expect, it } from 'vitest';
import { impactTarget, splitAnswer } from './ai_answer';

describe('AI answers', () => {
  it.each([
    ['text, a fenced block and more text', 'Look:\n```ts\nconst a = 1;\n```\nDone.', [{ kind: 'text', text: 'Look:\n' }, { kind: 'code', text: 'const a = 1;\n' }, { kind: 'text', text: 'Done.' }]],
    ['a fence without a language', '```\nx\n```', [{ kind: 'code', text: 'x\n' }]],
    ['an empty code block is kept', 'a\n``````\nb', [{ kind: 'text', text: 'a\n' }, { kind: 'code', text: '' }, { kind: 'text', text: 'b' }]],
    ['an unclosed fence runs to the end', 'a```py\nprint(1)', [{ kind: 'text', text: 'a' }, { kind: 'code', text: 'print(1)' }]],
    ['markup stays text', '<img src=x onerror=alert(1)>', [{ kind: 'text', text: '<img src=x onerror=alert(1)>' }]],
  ])('splits %s', (_name, answer, want) => expect(splitAnswer(answer)).toEqual(want));

  it.each([
    ['src/api.py', { path: 'src/api.py' }],
    ['Makefile.in', { path: 'Makefile.in' }],
    ['UserService', { symbol: 'UserService' }],
    ['v1.2', { symbol: 'v1.2' }],
  ])('takes %s as %j', (target, want) => expect(impactTarget(target)).toEqual(want));
});
