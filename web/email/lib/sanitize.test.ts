// @vitest-environment jsdom
import { sanitizeEmailHtml } from './sanitize';

describe('sanitizeEmailHtml', () => {
  it.each([
    ['a script', '<p>a</p><script>alert(1)</script>', 'script'],
    ['a form and its fields', '<form action="https://x.test"><input name="q"><button>Go</button></form>', 'form, input, button'],
    ['an iframe', '<iframe src="https://x.test"></iframe>', 'iframe'],
    ['a style sheet', '<style>body{display:none}</style><p>x</p>', 'style'],
    ['srcdoc', '<div srcdoc="<script>alert(1)</script>">x</div>', '[srcdoc]'],
    ['an onerror handler', '<img src="cid:logo" onerror="alert(1)">', '[onerror]'],
    ['a base element', '<base href="https://evil.test/"><a href="/x">x</a>', 'base'],
    ['objects and embeds', '<object data="x.swf"></object><embed src="x.swf">', 'object, embed'],
    ['meta and link', '<meta http-equiv="refresh" content="0;url=https://x.test"><link rel="stylesheet" href="https://x.test/s.css">', 'meta, link'],
  ])('removes %s', async (_name, html, selector) => {
    const { html: clean } = await sanitizeEmailHtml(html);
    const holder = document.createElement('div');
    holder.innerHTML = clean;
    expect(holder.querySelectorAll(selector)).toHaveLength(0);
  });

  it('keeps a link and its target', async () => {
    const { html } = await sanitizeEmailHtml('<a href="https://contoso.test/news" target="_blank">story</a>');
    const holder = document.createElement('div');
    holder.innerHTML = html;
    expect(holder.querySelector('a')?.getAttribute('target')).toBe('_blank');
    expect(holder.querySelector('a')?.getAttribute('href')).toBe('https://contoso.test/news');
  });

  it('holds back remote images and styles that load URLs until asked', async () => {
    const source = '<img src="https://tracker.test/p.png" alt="t"><p style="background:url(https://x.test/b.png)">x</p><img src="cid:logo">';
    const held = await sanitizeEmailHtml(source);
    expect(held.blocked).toBe(2);
    expect(held.html).not.toContain('tracker.test');
    expect(held.html).not.toContain('x.test');
    expect(held.html).toContain('cid:logo');
    const shown = await sanitizeEmailHtml(source, { allowRemote: true });
    expect(shown.blocked).toBe(0);
    expect(shown.html).toContain('https://tracker.test/p.png');
  });
});
