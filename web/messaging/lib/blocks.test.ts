import { readBlocks, type TextBlock } from './blocks';
import { inlineSource } from './inline_nodes';

/** Blocks with their inline content shown as source text, so the table reads like the message. */
function outline(blocks: TextBlock[]) {
  return blocks.map((b) =>
    b.kind === 'list'
      ? { list: b.ordered ? 'numbered' : 'bulleted', start: b.start, items: b.items.map(inlineSource) }
      : { [b.kind]: inlineSource(b.content) },
  );
}

describe('block rules', () => {
  it.each([
    ['two bulleted lines then a numbered line', '- one\n* two\n1. three', [
      { list: 'bulleted', start: 1, items: ['one', 'two'] },
      { list: 'numbered', start: 1, items: ['three'] },
    ]],
    ['numbered with ")" and a start number', '3) c\n4. d', [{ list: 'numbered', start: 3, items: ['c', 'd'] }]],
    ['indented markers and "+"', '  + a\n\t- b', [{ list: 'bulleted', start: 1, items: ['a', 'b'] }]],
    ['a marker needs a blank and text', '-a\n- \n1.x', [{ paragraph: '-a\n- \n1.x' }]],
    ['a list ends the paragraph and any other line ends the list', 'intro\n- a\nafter', [
      { paragraph: 'intro' },
      { list: 'bulleted', start: 1, items: ['a'] },
      { paragraph: 'after' },
    ]],
    ['an empty line closes the list and starts a paragraph', '- a\n\n- b', [
      { list: 'bulleted', start: 1, items: ['a'] },
      { paragraph: '' },
      { list: 'bulleted', start: 1, items: ['b'] },
    ]],
    ['quote lines', '> wise\n  >words\n>', [{ quote: 'wise' }, { quote: 'words' }, { quote: '' }]],
    ['one and three "#" are headings, four are not', '# One\n### Three\n#### Four', [
      { heading: 'One' },
      { heading: 'Three' },
      { paragraph: '#### Four' },
    ]],
    ['a heading needs a blank after "#" and at most three leading blanks', '#tag\n    # deep', [{ paragraph: '#tag\n    # deep' }]],
    ['a paragraph keeps empty lines', 'a\n\nb', [{ paragraph: 'a\n\nb' }]],
    ['"**bold**" at a line start is not a list', '**bold** text', [{ paragraph: '**bold** text' }]],
    ['CRLF lines', '- a\r\n- b\r\nend', [{ list: 'bulleted', start: 1, items: ['a', 'b'] }, { paragraph: 'end' }]],
  ])('%s', (_name, text, want) => {
    expect(outline(readBlocks(text))).toEqual(want);
  });

  it('reads inline rules inside list items, quotes and headings', () => {
    const [list, quote, heading] = readBlocks('- **a**\n> *b*\n# `c`');
    expect(list).toMatchObject({ items: [[{ kind: 'emphasis', style: 'bold' }]] });
    expect(quote).toMatchObject({ content: [{ kind: 'emphasis', style: 'italic' }] });
    expect(heading).toMatchObject({ content: [{ kind: 'code', code: 'c' }] });
  });
});
