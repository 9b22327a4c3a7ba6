import { trustedPayload } from './sender_trust';

describe('a sender id is believed only where the server stamps it', () => {
  it.each([
    ['typing', { room: 'channel:c1', isTyping: true, userId: 'mona', senderId: 'olivia' }, { room: 'channel:c1', isTyping: true, userId: 'mona' }],
    ['presence', { room: 'organisation:o1', status: 'online', userId: 'mona', fromUserId: 'olivia' }, { room: 'organisation:o1', status: 'online', userId: 'mona' }],
    ['call.response', { meetingId: 'm1', response: 'accepted', userId: 'mona', callerId: 'olivia', actorId: 'x' }, { meetingId: 'm1', response: 'accepted', userId: 'mona' }],
    ['call.incoming', { meetingId: 'm1', callerId: 'mona', userId: 'olivia' }, { meetingId: 'm1', callerId: 'mona', userId: 'mona' }],
    ['read-receipt', { room: 'channel:c1', messageId: 'x', userId: 'mona' }, { room: 'channel:c1', messageId: 'x', userId: 'mona' }],
  ])('%s keeps only the stamped sender', (event, payload, want) => expect(trustedPayload(event, payload)).toEqual(want));

  it.each([
    ['typing', { room: 'channel:c1', isTyping: true, senderId: 'olivia' }],
    ['presence', { room: 'organisation:o1', status: 'online' }],
    ['call.response', 'accepted'],
  ])('%s without the stamped sender is dropped', (event, payload) => expect(trustedPayload(event, payload)).toBeNull());

  it('leaves events that carry no relayed sender untouched', () => {
    const message = { id: 'm1', senderId: 's1', channelId: 'c1' };
    expect(trustedPayload('message.created', message)).toBe(message);
  });
});
