import { detailsDateTime, linksIn } from './details_format';

const message = (id: string, content: string, deletedAt: string | null = null) => ({ id, content, createdAt: `2026-01-0${id}T00:00:00Z`, senderId: 's', deletedAt });

describe('details formats', () => {
  it('finds every link of a message in order and none in a deleted one', () => {
    const links = linksIn([
      message('1', 'See https://a.test/x and <http://b.test/y>, "https://c.test/z" too'),
      message('2', 'gone https://deleted.test', '2026-01-03T00:00:00Z'),
      message('3', "plain text, ftp://not.test and 'https://d.test/q?x=1'"),
    ]);
    expect(links.map((l) => l.url)).toEqual(['https://a.test/x', 'http://b.test/y', 'https://c.test/z', 'https://d.test/q?x=1']);
    expect(links[0]).toMatchObject({ messageId: '1', at: '2026-01-01T00:00:00Z' });
  });

  it.each([
    [null, '—'],
    ['', '—'],
    ['not a time', '—'],
  ])('shows a meeting time %j as %s', (iso, shown) => {
    expect(detailsDateTime(iso)).toBe(shown);
  });

  it('shows a meeting time as the local date with hour and minute', () => {
    const shown = detailsDateTime('2026-03-04T09:30:00');
    expect(shown).toMatch(/2026/);
    expect(shown).toMatch(/30/);
  });
});
