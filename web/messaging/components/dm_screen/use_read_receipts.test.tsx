import { act, render, screen } from '@testing-library/react';
import { RealtimeContext, type RealtimeValue } from '../../../app/realtime';
import { msg } from '../../testing/message_fixtures';
import type { Message } from '../../types';
import { isSeen, newestOwnMessage } from './dm_lines';
import { DM_TEXT } from './dm_screen_text';
import { useReadReceipts } from './use_read_receipts';

/** The "Seen" footer as the direct-message screen draws it, for one other person. */
function SeenFooter({ channelId, messages }: { channelId: string; messages: Message[] }) {
  const receipts = useReadReceipts(channelId, messages, 'me');
  return isSeen(receipts.mona, newestOwnMessage(messages, 'me')) ? <p data-testid="seen">{DM_TEXT.seen}</p> : null;
}

function renderSeen(messages: Message[]) {
  const handlers = new Set<(payload: unknown) => void>();
  const sent: Array<[string, string]> = [];
  const value = {
    connected: true,
    sendReadReceipt: (channelId: string, messageId: string) => void sent.push([channelId, messageId]),
    onRealtimeEvent: (event: string, handler: (payload: unknown) => void) => {
      if (event !== 'read-receipt') return () => {};
      handlers.add(handler);
      return () => void handlers.delete(handler);
    },
  } as unknown as RealtimeValue;
  render(
    <RealtimeContext.Provider value={value}>
      <SeenFooter channelId="c1" messages={messages} />
    </RealtimeContext.Provider>,
  );
  const receipt = (payload: Record<string, unknown>) => act(() => handlers.forEach((handler) => handler(payload)));
  return { receipt, sent };
}

const mine = msg('m2', { senderId: 'me' }, 10); // written at 09:00:10
const later = '2026-01-01T09:00:20.000Z';

describe('read receipts', () => {
  it('shows "Seen" once the other person has read this conversation after my newest message', () => {
    const { receipt } = renderSeen([msg('m1', {}, 0), mine]);
    expect(screen.queryByTestId('seen')).toBeNull();
    receipt({ room: 'channel:c1', userId: 'mona', messageId: 'm2', readAt: later });
    expect(screen.getByTestId('seen').textContent).toBe('Seen');
  });

  it.each([
    ['another conversation', { room: 'channel:c2', channelId: 'c1', userId: 'mona', messageId: 'm2', readAt: later }],
    ['a read before my message', { room: 'channel:c1', userId: 'mona', messageId: 'm1', readAt: '2026-01-01T09:00:05.000Z' }],
    ['my own read', { room: 'channel:c1', userId: 'me', messageId: 'm2', readAt: later }],
  ])('shows nothing for %s', (_case, payload) => {
    const { receipt } = renderSeen([msg('m1', {}, 0), mine]);
    receipt(payload);
    expect(screen.queryByTestId('seen')).toBeNull();
  });

  it("sends a receipt for the newest message when it is someone else's, never for my own", () => {
    expect(renderSeen([mine, msg('m3', {}, 30)]).sent).toEqual([['c1', 'm3']]);
    expect(renderSeen([msg('m1', {}, 0), mine]).sent).toEqual([]);
  });
});
