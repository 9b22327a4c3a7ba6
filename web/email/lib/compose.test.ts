// @vitest-environment jsdom
import { addRecipient, composeTitle, composeWindowId, draftHtml, linesToDivs, parseRecipient, quotedBlock } from './compose';

it.each([
  ['nora@northwind.test', { address: 'nora@northwind.test' }],
  ['  nora@northwind.test, ', { address: 'nora@northwind.test' }],
  ['Nora Client <nora@northwind.test>', { name: 'Nora Client', address: 'nora@northwind.test' }],
  ['"Nora Client" <nora@northwind.test>', { name: 'Nora Client', address: 'nora@northwind.test' }],
  ['  <nora@northwind.test>', { address: 'nora@northwind.test' }],
  ['nora@northwind', null],
  ['nora northwind.test', null],
  ['a@b@c.test', null],
  ['@northwind.test', null],
  ['nora@.test', null],
  ['', null],
])('committing %j gives %j', (text, expected) => expect(parseRecipient(text)).toEqual(expected));

it('adds an address only once, whatever its case', () => {
  const once = addRecipient([], { address: 'nora@northwind.test' });
  expect(addRecipient(once, { address: 'NORA@northwind.test', name: 'Nora' })).toEqual([{ address: 'nora@northwind.test' }]);
});

describe('the quoted block', () => {
  it('is a blank line, three dashes, then the text without tags', () => {
    expect(quotedBlock('<p>Any <b>news</b>?</p><script>steal()</script>')).toBe('\n\n---\nAny news?steal()');
  });
  it('runs nothing and loads nothing while removing tags', () => {
    const before = document.querySelectorAll('img').length;
    const text = quotedBlock('<img src="x" onerror="window.__hit = 1">hello');
    expect(text).toBe('\n\n---\nhello');
    expect((window as unknown as { __hit?: number }).__hit).toBeUndefined();
    expect(document.querySelectorAll('img').length).toBe(before);
  });
  it('is cut to 4,000 characters and empty without a message', () => {
    expect(quotedBlock('x'.repeat(5000))).toHaveLength(4000 + 6);
    expect(quotedBlock('')).toBe('');
    expect(quotedBlock(undefined)).toBe('');
  });
});

it('escapes & and < in each line of a seeded body', () => {
  expect(linesToDivs('a & b\n<c>')).toBe('<div>a &amp; b</div><div>&lt;c></div>');
});

it.each([
  ['<p>Hi</p>', 'Hi', '<p>Hi</p>'],
  ['', 'one\n\ntwo & <3', '<p>one</p><p>two &amp; &lt;3</p>'],
  ['<p></p>', '   ', '   '],
])('the draft HTML of %j and %j is %j', (html, text, expected) => expect(draftHtml(html, text)).toBe(expected));

it('names windows "c-" time "-" four base-36 characters', () => {
  expect(composeWindowId(1700000000000, () => 0.5)).toBe('c-1700000000000-iiii');
  expect(composeWindowId()).toMatch(/^c-\d+-[0-9a-z]{4}$/);
});

it.each([
  ['forward', 'Fwd: x', 'Forward — Fwd: x'],
  ['replyAll', '', 'Reply'],
  [undefined, 'Hello', 'New Message — Hello'],
])('title of %s with %j is %j', (kind, subject, title) => expect(composeTitle(kind, subject)).toBe(title));
