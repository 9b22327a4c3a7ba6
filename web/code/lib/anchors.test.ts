import * as Y from 'yjs';
import { codeAnchorsFor, lineRangeIndices, resolveCodeAnchors } from './anchors';

function textOf(value: string) {
  const doc = new Y.Doc();
  const text = doc.getText('monaco');
  text.insert(0, value);
  return text;
}

describe('comment anchors on a live file', () => {
  it.each([
    ['a\nbb\nccc\n', 2, 3, { start: 2, end: 9 }],
    ['a\nbb\nccc', 3, 3, { start: 5, end: 8 }],
    ['a\nbb', 1, 1, { start: 0, end: 2 }],
  ])('lines of %j from %i to %i span %j', (value, s, e, want) => expect(lineRangeIndices(value, s, e)).toEqual(want));

  it('resolves to the lines they were made for, and follows a line inserted above', () => {
    const text = textOf('one\ntwo\nthree\nfour\n');
    const { anchorStart, anchorEnd } = codeAnchorsFor(text, 2, 3);
    expect(resolveCodeAnchors(text, anchorStart, anchorEnd)).toEqual({ startLine: 2, endLine: 3 });
    text.insert(0, 'zero\n');
    expect(resolveCodeAnchors(text, anchorStart, anchorEnd)).toEqual({ startLine: 3, endLine: 4 });
  });

  it('resolves a range at the end of a text without a final newline', () => {
    const text = textOf('a\nb\nc');
    const { anchorStart, anchorEnd } = codeAnchorsFor(text, 3, 3);
    expect(resolveCodeAnchors(text, anchorStart, anchorEnd)).toEqual({ startLine: 3, endLine: 3 });
  });

  it.each([
    ['missing anchors', undefined, undefined],
    ['text that is not Base64', '%%%', '%%%'],
    ['bytes that are no position', btoa('xyz'), btoa('xyz')],
  ])('does not resolve %s', (_name, start, end) => expect(resolveCodeAnchors(textOf('a\nb'), start, end)).toBeNull());
});
