import { moderationAction, pinnedPreview } from './details_rules';

describe('channel details rules', () => {
  it.each([
    ['short', 'short'],
    ['x'.repeat(80), 'x'.repeat(80)],
    ['x'.repeat(81), `${'x'.repeat(80)}…`],
    ['   ', 'Attachment'],
  ])('previews a pinned message %j', (content, shown) => {
    expect(pinnedPreview(content)).toBe(shown);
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
});
