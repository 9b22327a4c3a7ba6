import { firstLinkUrl, linkCardUrl } from './link_url';

describe('the address of a link preview card', () => {
  it.each([
    ['see https://x.dev/a.', 'https://x.dev/a'],
    ['(http://x.dev/a?b=1), ok', 'http://x.dev/a?b=1'],
    ['"https://x.dev/q" and https://y.dev', 'https://x.dev/q'],
    ['<https://x.dev/p>', 'https://x.dev/p'],
    ['wow https://x.dev/!?!', 'https://x.dev/'],
    ["it's https://x.dev/it's", 'https://x.dev/it'],
    ['ftp://x.dev javascript:alert(1)', null],
    ['http://.', null],
    ['no link', null],
  ])('%j gives %j', (text, want) => {
    expect(firstLinkUrl(text)).toBe(want);
  });

  it.each([
    [{ content: 'https://x.dev' }, 'https://x.dev'],
    [{ content: 'https://x.dev', deletedAt: '2026-01-01T00:00:00Z' }, null],
    [{ content: 'https://x.dev', type: 'call' }, null],
    [{ content: 'https://x.dev', type: 'system' }, 'https://x.dev'],
  ])('%j gets a card for %j', (message, want) => {
    expect(linkCardUrl(message)).toBe(want);
  });
});
