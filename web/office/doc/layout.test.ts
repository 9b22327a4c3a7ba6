// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { activeHeading, anchorsToRemove, commentQuote, countText, headingNumbers, outline, pageGeometry, printPageRule } from './layout';
import { clampImageWidth } from './schema';
import { clientWith, type TestClient } from './test_editors';

let client: TestClient | null = null;
afterEach(() => client?.editor.destroy());

const heading = (level: number, text: string) => ({ type: 'heading', attrs: { level }, content: text ? [{ type: 'text', text }] : [] });

describe('document layout', () => {
  it.each([
    [[1, 2, 2, 1], ['1', '1.1', '1.2', '2']],
    [[2, 1, 3], ['0.1', '1', '1.0.1']],
    [[1, 3, 2, 3], ['1', '1.0.1', '1.1', '1.1.1']],
  ])('numbers headings %j as %j', (levels, expected) => {
    expect(headingNumbers(levels)).toEqual(expected);
  });

  it('lists the headings with their levels and marks the one before the cursor', () => {
    client = clientWith({ type: 'doc', content: [heading(1, ' Intro '), { type: 'paragraph', content: [{ type: 'text', text: 'one two  three' }] }, heading(2, '')] });
    const entries = outline(client.editor.state.doc);
    expect(entries.map((e) => [e.level, e.text])).toEqual([[1, 'Intro'], [2, '']]);
    expect(activeHeading(entries, entries[1]!.pos - 1)).toBe(0);
    expect(countText(client.editor.state.doc)).toEqual({ paragraphs: 3, characters: 7 + 14, words: 4 });
  });

  it.each([
    [{ size: 'A4', orientation: 'portrait' }, { widthMm: 210, heightMm: 297, paddingMm: 25.4 }],
    [{ size: 'Letter', orientation: 'landscape', margin: 'narrow', gutterMm: 80 }, { widthMm: 279.4, heightMm: 215.9, paddingMm: 69 }],
    [{ size: 'Custom', orientation: 'portrait', customWidthMm: 20, customHeightMm: 2000, margin: 'wide' }, { widthMm: 50, heightMm: 1500, paddingMm: 50.8 }],
  ] as const)('lays out the page %j', (page, expected) => {
    expect(pageGeometry(page)).toMatchObject(expected);
  });

  it('prints at the paper size, a custom size at the printer\'s own', () => {
    expect(printPageRule({ size: 'A5', orientation: 'landscape' })).toBe('@page { size: A5 landscape; margin: 25.4mm; }');
    expect(printPageRule({ size: 'Custom', orientation: 'portrait' })).toBe('@page { margin: 25.4mm; }');
    expect(pageGeometry({ size: 'A4', orientation: 'portrait', backgroundColor: 'red;x' }).background).toBe('#ffffff');
  });

  it('keeps picture widths between 10 and 100 % in steps of 10', () => {
    expect([clampImageWidth(0), clampImageWidth(5), clampImageWidth(54), clampImageWidth(130), clampImageWidth('x')]).toEqual([10, 10, 50, 100, 100]);
  });

  it('collapses a comment quote and picks the anchors to remove', () => {
    expect(commentQuote('  a \n\t b  '.padEnd(800, 'x'))).toHaveLength(500);
    expect(commentQuote(' a \n b ')).toBe('a b');
    const before = [{ id: 'open-gone' }, { id: 'stays' }, { id: 'resolved-now' }];
    const now = [{ id: 'stays' }, { id: 'resolved-now', resolvedAt: '2026-01-01' }];
    expect([...anchorsToRemove(before, now)].sort()).toEqual(['open-gone', 'resolved-now']);
  });
});
