import { describe, expect, it } from 'vitest';
import { deckPrintHtml } from './pdf';
import type { Slide } from './model';

const hostile = {
  id: 's', bg: 'red;background:url(http://evil.test/)', notes: '', master: 'blank',
  elements: [
    { id: 'a', type: 'text', x: 0, y: 0, w: 480, h: 270, text: '<img src=x onerror=alert(1)>', color: '#fff;background:url(//evil)', fontFamily: "Arial';}</style><script>alert(2)</script>" },
    { id: 'b', type: 'table', x: 0, y: 0, w: 10, h: 10, rows: 1, cols: 1, cells: ['</td><script>alert(3)</script>'] },
    { id: 'c', type: 'image', x: 0, y: 0, w: 10, h: 10, fileId: 'f1' },
    { id: 'd', type: 'image', x: 0, y: 0, w: 10, h: 10, fileId: 'f2' },
  ],
} as unknown as Slide;

describe('deck print page', () => {
  it('escapes every text and drops colours, fonts and addresses it does not know', () => {
    const html = deckPrintHtml('<title>"x"', [hostile], new Map([['f1', 'javascript:alert(4)'], ['f2', 'https://files.test/a.png?x="y"']]));
    const body = html;
    expect(body).not.toMatch(/<script|<img src=x|evil|javascript:/);
    expect(body).toContain('&lt;img src=x onerror=alert(1)&gt;');
    expect(body).toContain('&lt;/td&gt;&lt;script&gt;alert(3)&lt;/script&gt;');
    expect(body).toContain('<title>&lt;title&gt;&quot;x&quot;</title>');
    expect(body).toContain('background:#ffffff');
    expect(body).toContain("font-family:'Arial';color:#111827;");
    expect(body).toContain('src="https://files.test/a.png?x=&quot;y&quot;"');
    expect(body.match(/<img /g)).toHaveLength(1);
  });

  it('places elements by percentages of the slide', () => {
    const html = deckPrintHtml('t', [{ ...hostile, elements: [hostile.elements[0]!] }], new Map());
    expect(html).toContain('left:0%;top:0%;width:50%;height:50%;');
  });
});
