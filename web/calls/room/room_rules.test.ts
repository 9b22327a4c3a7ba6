import { acceptsModeration, attendance, callClock, headerStamp, isLinkable, linkPieces, unreadBadge } from './room_rules';
import { buildTiles, featuredTile, gridFor, pageLabel, type TileInputs } from './tiles';

const track = (kind: string, enabled = true) => ({ kind, enabled, muted: false, readyState: 'live' });
const stream = (...tracks: ReturnType<typeof track>[]) => ({ getTracks: () => tracks }) as unknown as MediaStream;

describe('attendance', () => {
  it('counts the invited without guests, those joined, those waiting and guests by either prefix', () => {
    const a = attendance(
      {
        createdBy: 'host',
        invitees: [{ userId: 'ann' }, { userId: 'bo' }, { userId: '' }],
        participants: [{ userId: 'ann' }, { userId: 'guest:1', guestName: 'Gus' }, { userId: 'guest.2', guestName: 'Gia' }, { userId: 'guest:3' }],
      },
      'host',
      [{ id: 'p1', displayName: 'Ann', userId: 'ann' }, { id: 'p2', displayName: 'Anon' }],
    );
    expect([a.invited, a.joined, a.waiting, a.guestsJoined.map((g) => g.guestName), a.joinedCount, a.totalCount]).toEqual([
      ['host', 'ann', 'bo'],
      ['host', 'ann'],
      ['bo'],
      ['Gus', 'Gia'],
      4,
      5,
    ]);
  });

  it.each([
    [{ status: 'started', type: 'meeting' }, true],
    [{ status: 'ended', type: 'meeting' }, false],
    [{ status: 'started', type: 'call' }, false],
    [{ status: 'started', type: 'voice_call' }, false],
  ])('linkable %j: %s', (meeting, linkable) => {
    expect(isLinkable(meeting)).toBe(linkable);
  });
});

it.each([
  [0, '00:00'],
  [65, '01:05'],
  [3599, '59:59'],
  [3600, '1:00:00'],
  [3725, '1:02:05'],
])('call clock of %i s is %s', (s, text) => {
  expect(callClock(s)).toBe(text);
});

it.each([
  ['2026-12-01T15:05:00', 'December 1st, 2026 | 3:05 PM'],
  ['2026-12-02T09:00:00', 'December 2nd, 2026 | 9:00 AM'],
  ['2026-12-13T09:00:00', 'December 13th, 2026 | 9:00 AM'],
  ['2026-12-23T09:00:00', 'December 23rd, 2026 | 9:00 AM'],
  ['2026-12-11T09:00:00', 'December 11th, 2026 | 9:00 AM'],
  ['not a date', ''],
])('stamp of %s', (at, text) => {
  expect(headerStamp({ scheduledAt: at })).toBe(text);
});

it('links web addresses in chat text', () => {
  expect(linkPieces('see www.x.io/a, and (https://y.io) now')).toEqual([
    { text: 'see ' },
    { text: 'www.x.io/a,', href: 'https://www.x.io/a,' },
    { text: ' and (' },
    { text: 'https://y.io', href: 'https://y.io' },
    { text: ') now' },
  ]);
  expect([unreadBadge(99), unreadBadge(100)]).toEqual(['99', '99+']);
});

describe('moderation received', () => {
  const me = { userId: 'me', participantId: 'p-me' };
  it.each([
    ['from the host, naming me by user', { by: 'host', targetUserId: 'me', media: 'video', enabled: true }, 'host', { media: 'video', enabled: true }],
    ['from the host, naming my participant', { by: 'host', participantId: 'p-me', media: 'audio', enabled: 'yes' }, 'host', { media: 'audio', enabled: false }],
    ['claiming the host but sent by another', { by: 'host', targetUserId: 'me', media: 'audio', enabled: false }, 'mallory', null],
    ['sent by the host for someone else', { by: 'host', targetUserId: 'other', media: 'audio', enabled: false }, 'host', null],
    ['by someone who is not the host', { by: 'mallory', targetUserId: 'me', media: 'audio', enabled: false }, 'mallory', null],
  ])('%s', (_name, data, sender, result) => {
    expect(acceptsModeration(data, sender, 'host', me)).toEqual(result);
  });
});

describe('tiles', () => {
  const inputs = (extra: Partial<TileInputs> = {}): TileInputs => ({
    remoteStreams: [
      { participantId: 'p1', stream: stream(track('video'), track('audio', false)) },
      { participantId: 'p2', stream: stream(track('video', false)) },
      { participantId: 'screen-p2', stream: stream(track('video')) },
    ],
    participants: [
      { id: 'p1', displayName: 'Ann', userId: 'ann' },
      { id: 'p2', displayName: 'Bo', userId: 'host' },
    ],
    participantMedia: new Map([['host', { audioEnabled: true, videoEnabled: true, screenSharing: true }]]),
    activeSpeakerId: 'p2',
    meetingCreator: 'host',
    raisedHands: new Set(['ann']),
    screenSharingUsers: new Set(),
    local: { userId: 'me', name: 'Me', stream: null, nativeStream: null, videoEnabled: false, audioEnabled: true, isHost: false },
    ...extra,
  });

  it('puts screens first, then the local tile, then speakers, each with its media state', () => {
    const tiles = buildTiles(inputs());
    expect(tiles.map((t) => [t.tileKey, t.name, t.videoEnabled, t.audioOn, t.isHost, t.raisedHand])).toEqual([
      ['screen-p2', 'Bo', true, false, true, false],
      ['self', 'Me', false, true, false, false],
      ['p2', 'Bo', true, true, true, false],
      ['p1', 'Ann', true, false, false, true],
    ]);
    expect(featuredTile(tiles, 'p1')?.tileKey).toBe('screen-p2');
  });

  it.each([
    ['a pinned tile', 'p1', 'p1'],
    ['the speaker', null, 'p2'],
  ])('features %s without a screen', (_name, pinned, key) => {
    const tiles = buildTiles(inputs({ remoteStreams: inputs().remoteStreams.slice(0, 2) }));
    expect(featuredTile(tiles, pinned)?.tileKey).toBe(key);
  });

  it('features the second tile when nobody speaks', () => {
    const tiles = buildTiles(inputs({ remoteStreams: inputs().remoteStreams.slice(0, 2), activeSpeakerId: null }));
    expect(featuredTile(tiles, null)?.tileKey).toBe('p1');
  });

  it.each([
    [5, 1600, 500, 3, 2],
    [1, 800, 600, 1, 1],
    [8, 1200, 700, 4, 2],
    [4, 600, 1000, 2, 2],
  ])('%i tiles in %i × %i: %i columns, %i rows', (n, w, h, columns, rows) => {
    const grid = gridFor(n, w, h);
    expect([grid.columns, grid.rows]).toEqual([columns, rows]);
  });

  it('sizes an unmeasured grid by count, and labels pages', () => {
    expect(gridFor(5, null, null)).toMatchObject({ columns: 3, rows: 2, tileWidth: 0 });
    expect([pageLabel(0, 9), pageLabel(1, 9)]).toEqual(['1–8 of 9', '9–9 of 9']);
  });
});
