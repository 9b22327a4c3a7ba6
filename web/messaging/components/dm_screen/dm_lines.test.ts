import type { User } from '../../../app/api';
import { msg } from '../../testing/message_fixtures';
import type { Channel } from '../../types';
import { conversationTitle, directConversations, isSeen, listPresence, newestOwnMessage } from './dm_lines';

describe('"Seen" compares times as times', () => {
  const own = msg('m1', { senderId: 'u1', createdAt: '2026-03-01T10:00:00.000Z' });
  it.each([
    ['the same instant written the same way', '2026-03-01T10:00:00.000Z', true],
    ['the same instant in another offset', '2026-03-01T11:00:00+01:00', true],
    ['the same instant without milliseconds', '2026-03-01T10:00:00Z', true],
    ['later, in an offset that sorts earlier as text', '2026-03-01T09:30:00-01:00', true],
    ['earlier, in an offset that sorts later as text', '2026-03-01T10:59:00+01:00', false],
    ['one millisecond earlier', '2026-03-01T09:59:59.999Z', false],
    ['unreadable', 'yesterday', false],
  ])('%s', (_name, readAt, want) => {
    expect(isSeen({ messageId: 'm1', readAt }, own)).toBe(want);
  });

  it('needs a receipt and an own message', () => {
    expect(isSeen(null, own)).toBe(false);
    expect(isSeen({ messageId: 'm1', readAt: own.createdAt }, null)).toBe(false);
  });

  it('finds the newest own message that is not pending', () => {
    const list = [msg('a', { senderId: 'u1' }), msg('b', { senderId: 'u2' }), msg('c', { senderId: 'u1', pending: true })];
    expect(newestOwnMessage(list, 'u1')?.id).toBe('a');
  });
});

const user = (id: string, firstName: string): User => ({ id, email: `${id}@x.test`, firstName, lastName: '' });
const users = new Map(['u1', 'u2', 'u3', 'u4'].map((id, i) => [id, user(id, ['Me', 'Ana', 'Bo', 'Cy'][i]!)]));
function direct(id: string, memberIds: string[], updatedAt = '2026-01-01T00:00:00Z'): Channel {
  return {
    id, name: '', type: 'direct', workspaceId: null, createdBy: 'u1', createdAt: updatedAt, updatedAt,
    members: memberIds.map((userId) => ({ id: `${id}-${userId}`, userId, role: 'member' as const })),
  };
}

describe('direct conversations', () => {
  it('a group of four is titled with two names and " +1"', () => {
    expect(conversationTitle(direct('d1', ['u1', 'u2', 'u3', 'u4']), 'u1', users)).toBe('Ana, Bo +1');
  });

  it('lists direct channels only, newest first', () => {
    const list = [direct('old', ['u1', 'u2'], '2026-01-01T00:00:00Z'), { ...direct('pub', []), type: 'public' as const }, direct('new', ['u1', 'u3'], '2026-02-01T00:00:00+05:00')];
    expect(directConversations(list).map((c) => c.id)).toEqual(['new', 'old']);
  });

  it('shows the first status other than offline; an entry 80 s old is offline', () => {
    const now = 1_000_000;
    const presence = {
      u2: { status: 'online' as const, organisationId: 'o1', at: now - 80_000 },
      u3: { status: 'away' as const, organisationId: 'o1', at: now - 1_000 },
    };
    expect(listPresence(['u2', 'u3'], presence, now, 'o1')).toBe('away');
    expect(listPresence(['u2'], presence, now, 'o1')).toBe('offline');
  });
});
