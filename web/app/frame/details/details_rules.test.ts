import { detailsDateTime, detailsKindOf, linksIn, moderationAction, pinnedPreview, projectProgress } from './details_rules';

const message = (id: string, content: string, deletedAt: string | null = null) => ({ id, content, createdAt: `2026-01-0${id}T00:00:00Z`, senderId: 's', deletedAt });

describe('details rules', () => {
  it.each([
    ['channel', 'channel'], ['dm', 'dm'], ['project', 'project'], ['meeting', 'meeting'], ['voice', 'voice'], ['home', 'none'], ['files', 'none'],
  ])('view %s shows %s details', (view, kind) => {
    expect(detailsKindOf(view)).toBe(kind);
  });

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
    ['short', 'short'],
    ['x'.repeat(80), 'x'.repeat(80)],
    ['x'.repeat(81), `${'x'.repeat(80)}…`],
    ['   ', 'Attachment'],
  ])('previews a pinned message %j', (content, shown) => {
    expect(pinnedPreview(content)).toBe(shown);
  });

  it.each([
    [[], 'No tasks'],
    [[{ status: 'done' }, { status: 'todo' }, { status: 'in_review' }], '1/3 tasks done'],
  ])('reports progress of %j', (tasks, text) => {
    expect(projectProgress(tasks)).toBe(text);
  });

  it.each([
    ['owner', { userId: 'u2', role: 'member' }, 'promote'],
    ['owner', { userId: 'u2', role: 'moderator' }, 'demote'],
    ['owner', { userId: 'me', role: 'owner' }, null],
    ['moderator', { userId: 'u2', role: 'member' }, null],
    [undefined, { userId: 'u2', role: 'member' }, null],
  ] as const)('a %s sees %j with %s', (viewerRole, member, action) => {
    expect(moderationAction(viewerRole, 'me', member)).toBe(action);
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
