import { describe, expect, it } from 'vitest';
import {
  commentLink, insertMention, mentionedUserIds, mentionQuery, mentionSuggestions, nextPinColor, pinPoint, relativeTime, threadOf, toggleCommentReaction, toggled, type CanvasComment,
} from './comments';
import { box, mapOf } from './test_objects';

const members = [
  { id: 'u1', firstName: 'Mona', lastName: 'Manager', email: 'mona@acme.test' },
  { id: 'u2', firstName: 'Mike', lastName: 'Member', email: 'mike@acme.test' },
  { id: 'u3', firstName: null, lastName: null, email: 'erin@acme.test' },
];
const comment = (extra: Partial<CanvasComment> = {}): CanvasComment => ({
  id: 'c1', canvasId: 'b', objectId: null, x: null, y: null, parentId: null, body: '', authorId: 'u1', status: 'open', metadata: {}, createdAt: '2026-01-01T00:00:00Z', ...extra,
});

describe('mentions', () => {
  it('offers every member whose name holds the typed letters, and the picked one lands in mentions', () => {
    const text = 'Ask @mem';
    expect(mentionQuery(text)).toBe('mem');
    expect(mentionSuggestions('mem', members).map((m) => m.id)).toEqual(['u2']);
    expect(mentionSuggestions('MAN', members).map((m) => m.id)).toEqual(['u1']);
    const picked = insertMention(text, text.length, members[1]!);
    expect(picked.text).toBe('Ask @Mike Member ');
    expect(mentionedUserIds(picked.text, members)).toEqual(['u2']);
  });

  it('finds names and e-mails ignoring case, each member once', () => {
    expect(mentionedUserIds('@mona manager and @MONA@acme.test and @erin@acme.test', members)).toEqual(['u1', 'u3']);
    expect(mentionedUserIds('no one here', members)).toEqual([]);
    expect(mentionQuery('mail me at a b')).toBeNull();
  });
});

describe('pins and threads', () => {
  it('follows the object, vanishes while it is hidden, falls back to its own point', () => {
    const o = box('o', 100, 100, 200, 100);
    expect(pinPoint(comment({ objectId: 'o' }), mapOf(o))).toEqual({ x: 200, y: 145 });
    expect(pinPoint(comment({ objectId: 'o' }), mapOf({ ...o, hidden: true }))).toBeNull();
    expect(pinPoint(comment({ objectId: 'gone', x: 5, y: 6 }), mapOf())).toEqual({ x: 5, y: 6 });
    expect(pinPoint(comment({ parentId: 'c0', x: 5, y: 6 }), mapOf())).toBeNull();
  });

  it('returns the pin to the default colour when the set colour is chosen again', () => {
    expect(nextPinColor('#22c55e', '#22c55e')).toBeNull();
    expect(nextPinColor(null, '#22c55e')).toBe('#22c55e');
  });

  it('adds a follower once and drops emptied reaction lists', () => {
    expect(toggled(toggled(['a'], 'b', true), 'b', true)).toEqual(['a', 'b']);
    expect(toggleCommentReaction({ '👍': ['me'] }, '👍', 'me')).toEqual({});
    expect(toggleCommentReaction({}, '🎉', 'me')).toEqual({ '🎉': ['me'] });
  });

  it('opens the thread of a reply', () => {
    const first = comment();
    expect(threadOf(comment({ id: 'r', parentId: 'c1' }), [first])).toBe(first);
  });

  it.each([[30_000, 'just now'], [5 * 60_000, '5m ago'], [3 * 3_600_000, '3h ago'], [50 * 3_600_000, '2d ago']])('after %i ms says %s', (ms, text) => {
    expect(relativeTime('2026-01-01T00:00:00Z', Date.parse('2026-01-01T00:00:00Z') + ms)).toBe(text);
  });

  it('links to the comment in the shell and in a browser', () => {
    expect(commentLink('b 1', 'c', true, 'x')).toBe('zentrova-one://canvas/b%201/comment/c');
    expect(commentLink('b', 'c', false, 'https://app')).toBe('https://app/?view=canvas-board&canvas=b&comment=c');
  });
});
