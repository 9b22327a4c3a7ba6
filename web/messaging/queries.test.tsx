import type { ReactNode } from 'react';
import { QueryClientProvider } from '@tanstack/react-query';
import { renderHook } from '@testing-library/react';
import { installFakeTransport, answer, resetFakes, installMemoryVault, installFakeClock } from '../app/testing';
import { messageKeys, threadKeys } from './keys';
import { applySentMessage } from './lib/sent_message';
import { useMessages } from './queries';
import { MessagingServicesProvider, type ChannelRooms } from './realtime_context';
import { idsOf, msg, pages, testClient } from './testing/message_fixtures';

describe('a stored send in the cache', () => {
  it.each([
    ['joins the channel', { channelId: 'c1' }, msg('n1'), [['m1', 'n1']], [['r1']]],
    ['joins the thread when the send carried a parent', { channelId: 'c1', parentMessageId: 'm1' }, msg('n1', { parentMessageId: 'm1' }), [['m1']], [['r1', 'n1']]],
    ['joins the thread when only the answer names the parent', { channelId: 'c1' }, msg('n1', { parentMessageId: 'm1' }), [['m1']], [['r1', 'n1']]],
    ['is not shown twice when realtime brought it first', { channelId: 'c1' }, msg('m1'), [['m1']], [['r1']]],
  ])('%s', (_name, input, answerMessage, channel, thread) => {
    const client = testClient();
    client.setQueryData(messageKeys.channel('c1'), pages(['m1']));
    client.setQueryData(threadKeys.thread('m1'), pages(['r1']));
    applySentMessage(client, input, answerMessage);
    expect(idsOf(client.getQueryData(messageKeys.channel('c1')))).toEqual(channel);
    expect(idsOf(client.getQueryData(threadKeys.thread('m1')))).toEqual(thread);
    expect(client.getQueryState(messageKeys.channel('c1'))!.isInvalidated).toBe(true);
  });
});

describe('useMessages and the channel room', () => {
  beforeEach(() => {
    resetFakes();
    installFakeClock();
    installMemoryVault();
    installFakeTransport(() => answer(200, { items: [] }));
  });

  function render(rooms: ChannelRooms, channelId: string) {
    const client = testClient();
    return renderHook(({ id }) => useMessages(id), {
      initialProps: { id: channelId },
      wrapper: ({ children }: { children: ReactNode }) => (
        <QueryClientProvider client={client}>
          <MessagingServicesProvider value={{ rooms }}>{children}</MessagingServicesProvider>
        </QueryClientProvider>
      ),
    });
  }

  it('joins while shown and connected, and leaves on channel change and unmount', () => {
    const calls: string[] = [];
    const rooms: ChannelRooms = { connected: true, joinRealtimeChannel: (id) => calls.push(`join ${id}`), leaveRealtimeChannel: (id) => calls.push(`leave ${id}`) };
    const view = render(rooms, 'c1');
    view.rerender({ id: 'c2' });
    view.unmount();
    expect(calls).toEqual(['join c1', 'leave c1', 'join c2', 'leave c2']);
  });

  it('joins nothing while the connection is down', () => {
    const calls: string[] = [];
    render({ connected: false, joinRealtimeChannel: (id) => calls.push(id), leaveRealtimeChannel: (id) => calls.push(id) }, 'c1');
    expect(calls).toEqual([]);
  });
});
