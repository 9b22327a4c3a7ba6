import { describe, expect, it } from 'vitest';
import type { SocialConversation } from '../types';
import { NO_FILTERS, UNASSIGNED, aiReplyPrompt, aiReplyText, inboxCounts, messageAuthor, participantOf, rowSubject, shownConversations } from './inbox';

const conv = (id: string, at: string, extra: Partial<SocialConversation> = {}): SocialConversation => ({
  id, accountId: 'a-x', provider: 'x', participantName: `Person ${id}`, status: 'open', assigneeId: null, lastMessageAt: at, ...extra,
});

const SET = [
  conv('1', '2026-03-01T10:00:00Z', { participantName: 'Dana Fox', participantHandle: '@dana', subject: 'Order late' }),
  conv('2', '2026-03-03T10:00:00Z', { accountId: 'a-li', provider: 'linkedin', status: 'assigned', assigneeId: 'u2', subject: 'Partnership' }),
  conv('3', '2026-03-02T10:00:00Z', { status: 'resolved', assigneeId: 'u2' }),
  conv('4', '2026-03-04T10:00:00Z', { status: 'resolved', participantHandle: '@ORDERBOT' }),
  conv('5', '2026-03-05T10:00:00Z', { status: 'escalated', accountId: 'a-li', provider: 'linkedin' }),
];

describe('inbox filters', () => {
  it('counts every conversation by account, status and assignee', () => {
    const counts = inboxCounts(SET);
    expect(counts.total).toBe(5);
    expect(Object.fromEntries(counts.byAccount)).toEqual({ 'a-x': 3, 'a-li': 2 });
    expect(counts.byStatus).toEqual({ open: 1, assigned: 1, resolved: 2, escalated: 1 });
    expect([counts.unassigned, Object.fromEntries(counts.byAssignee)]).toEqual([3, { u2: 2 }]);
  });

  it.each([
    ['no filter, newest first', {}, ['5', '4', '2', '3', '1']],
    ['an account', { accountId: 'a-li' }, ['5', '2']],
    ['a status', { status: 'resolved' as const }, ['4', '3']],
    ['unassigned', { assignee: UNASSIGNED }, ['5', '4', '1']],
    ['a member', { assignee: 'u2' }, ['2', '3']],
    ['search by handle, any case', { search: 'orderbot' }, ['4']],
    ['search by subject or name', { search: 'ORDER' }, ['4', '1']],
    ['search and status together', { search: 'order', status: 'open' as const }, ['1']],
    ['nothing matches', { search: 'zzz' }, []],
  ])('%s', (_name, filters, ids) => {
    expect(shownConversations(SET, { ...NO_FILTERS, ...filters }).map((c) => c.id)).toEqual(ids);
  });
});

describe('names in the list and the thread', () => {
  it.each([
    [{ participantName: 'Dana', participantHandle: '@d' }, 'Dana'],
    [{ participantName: '  ', participantHandle: '@d' }, '@d'],
    [{ participantName: null, participantHandle: null }, 'Unknown'],
  ])('participant of %j is %s', (c, name) => expect(participantOf(c)).toBe(name));

  it.each([
    [{ subject: 'Hello', participantHandle: '@d' }, 'Hello'],
    [{ subject: null, participantHandle: '@d' }, '@d'],
    [{ subject: null, participantHandle: null }, '…'],
  ])('row subject of %j is %s', (c, subject) => expect(rowSubject(c)).toBe(subject));

  const m = (direction: 'inbound' | 'outbound', authorName: string | null) => ({ id: 'm', direction, body: 'x', authorName: authorName as string, sentAt: '2026-03-01T00:00:00Z' });
  it.each([
    [m('inbound', 'Guest'), { participantName: 'Dana' }, 'Guest'],
    [m('inbound', null), { participantName: 'Dana' }, 'Dana'],
    [m('outbound', 'Sam'), { account: { displayName: 'Company on X' } }, 'Sam'],
    [m('outbound', null), { account: { displayName: 'Company on X' } }, 'Company on X'],
    [m('outbound', null), { account: null }, 'Team'],
  ])('message %j in %j is by %s', (message, extra, author) => expect(messageAuthor(message, conv('c', '2026-03-01T00:00:00Z', extra))).toBe(author));
});

describe('the AI reply', () => {
  const msg = (body: string, sentAt: string) => ({ id: sentAt, direction: 'inbound' as const, body, authorName: '', sentAt });
  it.each([
    ['the newest message', { messages: [msg('second', '2026-03-02T00:00:00Z'), msg('first', '2026-03-01T00:00:00Z')], subject: 'Topic' }, 'second'],
    ['the subject without messages', { messages: [], subject: 'Refund please' }, 'Refund please'],
    ['a friendly reply without either', { messages: [], subject: null }, 'Write a friendly reply'],
  ])('is prompted by %s', (_name, extra, prompt) => expect(aiReplyPrompt(conv('c', '2026-03-01T00:00:00Z', extra))).toBe(prompt));

  it.each([
    [{ status: 'ok', text: '  Thanks!  ' }, 'Thanks!'],
    [{ status: 'ok', text: '   ' }, null],
    [{ status: 'unavailable', text: 'Thanks' }, null],
    [null, null],
  ])('answer %j fills the box with %j', (answer, text) => expect(aiReplyText(answer)).toBe(text));
});
