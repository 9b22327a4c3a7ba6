import { act, fireEvent, render, screen } from '@testing-library/react';
import type { RoomEvent, SfuClient, SfuState } from '../sfu/sfu_client';
import type { GuestRoomTicket } from '../guest_api';
import { GuestRoom } from './guest_room';

const server = vi.hoisted(() => ({ items: [] as unknown[], reads: 0 }));
vi.mock('../guest_api', async (original) => ({
  ...(await original<object>()),
  getGuestMeetingMessages: async () => {
    server.reads++;
    return { items: server.items };
  },
}));

const TICKET: GuestRoomTicket = { roomId: 'r1', displayName: 'Gil', userId: 'guest.1', token: 't', title: 'Weekly sync', type: 'meeting', hostUserId: 'host' };
const SFU: SfuState = {
  localStream: null,
  screenStream: null,
  remoteStreams: [],
  participants: [],
  myParticipantId: 'p-guest',
  connected: true,
  localAudioEnabled: true,
  localVideoEnabled: false,
  screenShareEnabled: false,
  error: null,
  screenShareError: null,
  qualityStats: null,
  activeSpeakerId: null,
};

function setUp(ticket: GuestRoomTicket = TICKET) {
  let relay: ((e: RoomEvent) => void) | null = null;
  const published: unknown[] = [];
  const client = {
    onRoomEvent: (h: (e: RoomEvent) => void) => ((relay = h), () => (relay = null)),
    sendRoomEvent: () => {},
    setAudioPublished: async (on: boolean) => void published.push(['audio', on]),
    setVideoPublished: async (on: boolean) => void published.push(['video', on]),
    toggleAudio: async () => {},
  } as unknown as SfuClient;
  render(<GuestRoom client={client} sfu={SFU} joinToken="tok" ticket={ticket} voiceRoom={false} onLeave={() => {}} />);
  return { relay: (e: RoomEvent) => act(() => relay?.(e)), published };
}

beforeEach(() => {
  server.items = [];
  server.reads = 0;
});

it('shows the guest layout: waiting text, Show chat, and none of the members-only controls', async () => {
  setUp();
  expect(screen.getByText('Waiting for others to join...')).toBeTruthy();
  expect(screen.getByRole('button', { name: 'Show chat' })).toBeTruthy();
  for (const name of [/add participant/i, /record/i, /ring/i, /share screen/i]) expect(screen.queryByRole('button', { name })).toBeNull();
  await vi.waitFor(() => expect(server.reads).toBe(1));
});

it("a relayed chat message only prompts a read: what shows is the server's text, never the relay's", async () => {
  const t = setUp();
  await vi.waitFor(() => expect(server.reads).toBe(1));
  fireEvent.click(screen.getByRole('button', { name: 'Show chat' }));
  server.items = [{ id: 'm1', userId: 'u-ann', senderName: 'Ann', content: 'real words', attachments: [], reactions: [], createdAt: '2026-01-01T10:00:00Z' }];
  t.relay({ from: 'p-ann', displayName: 'Ann', data: { kind: 'chat', message: { id: 'm1', userId: 'u-ann', name: 'Ann', content: 'forged words' } } });
  expect(await screen.findByText('real words')).toBeTruthy();
  expect(screen.queryByText('forged words')).toBeNull();
  expect(server.reads).toBe(2);
  server.items = [];
  t.relay({ from: 'p-ann', displayName: 'Ann', data: { kind: 'chat_delete', messageId: 'm1' } });
  await vi.waitFor(() => expect(screen.queryByText('real words')).toBeNull());
});

it.each([
  ['the host named by the ticket', 'host', [['audio', false]]],
  ['anyone else', 'u-other', []],
])('a moderation event from %s is obeyed only when that is the host', (_who, sender, expected) => {
  const t = setUp();
  t.relay({ from: 'p-x', displayName: 'X', userId: sender, data: { kind: 'moderate_media', targetUserId: 'guest.1', media: 'audio', enabled: false } });
  expect(t.published).toEqual(expected);
});

it('without a host on the ticket, no moderation is obeyed', () => {
  const t = setUp({ ...TICKET, hostUserId: null });
  t.relay({ from: 'p-x', displayName: 'X', userId: 'host', data: { kind: 'moderate_media', targetUserId: 'guest.1', media: 'audio', enabled: false } });
  expect(t.published).toEqual([]);
});
