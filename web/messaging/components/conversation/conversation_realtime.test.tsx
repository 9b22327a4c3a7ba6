import { act, render, screen } from '@testing-library/react';
import { RealtimeContext, type RealtimeValue } from '../../../app/realtime';
import { TYPING_ENTRY_MS, TypingLine, useTypingUsers } from './conversation_realtime';

/** A connection whose server events the test fires by hand. */
function fakeRealtime() {
  const handlers = new Map<string, Set<(payload: unknown) => void>>();
  const value = {
    connected: true,
    onRealtimeEvent: (event: string, handler: (payload: unknown) => void) => {
      if (!handlers.has(event)) handlers.set(event, new Set());
      handlers.get(event)!.add(handler);
      return () => void handlers.get(event)!.delete(handler);
    },
  } as unknown as RealtimeValue;
  const fire = (event: string, payload: unknown) => act(() => handlers.get(event)?.forEach((handler) => handler(payload)));
  return { value, fire };
}

function Typing({ channelId }: { channelId: string }) {
  return <TypingLine names={useTypingUsers(channelId, 'me')} />;
}

function renderTyping(channelId = 'c1') {
  const realtime = fakeRealtime();
  render(
    <RealtimeContext.Provider value={realtime.value}>
      <Typing channelId={channelId} />
    </RealtimeContext.Provider>,
  );
  return { typing: (payload: Record<string, unknown>) => realtime.fire('typing', payload), line: () => screen.getByTestId('typing-line') };
}

describe('typing line', () => {
  afterEach(() => vi.useRealTimers());

  it("shows who types in this channel's room and nobody typing in another room", () => {
    const { typing, line } = renderTyping();
    typing({ room: 'channel:c2', userId: 'mona', isTyping: true });
    typing({ room: 'channel:c2', channelId: 'c1', userId: 'adam', isTyping: true });
    expect(line().textContent).toBe('');
    typing({ room: 'channel:c1', userId: 'mona', isTyping: true });
    typing({ room: 'channel:c1', userId: 'adam', isTyping: true });
    expect(line().textContent).toBe('mona, adam are typing…');
  });

  it('leaves out the viewer, and drops a member who stops', () => {
    const { typing, line } = renderTyping();
    typing({ room: 'channel:c1', userId: 'me', isTyping: true });
    typing({ room: 'channel:c1', userId: 'mona', isTyping: true });
    expect(line().textContent).toBe('mona is typing…');
    typing({ room: 'channel:c1', userId: 'mona', isTyping: false });
    expect(line().textContent).toBe('');
  });

  it('forgets a member 4 s after their last signal; a new signal starts the 4 s again', () => {
    vi.useFakeTimers();
    const { typing, line } = renderTyping();
    typing({ room: 'channel:c1', userId: 'mona', isTyping: true });
    act(() => vi.advanceTimersByTime(3_000));
    typing({ room: 'channel:c1', userId: 'mona', isTyping: true });
    act(() => vi.advanceTimersByTime(TYPING_ENTRY_MS - 1));
    expect(line().textContent).toBe('mona is typing…');
    act(() => vi.advanceTimersByTime(1));
    expect(line().textContent).toBe('');
    expect(TYPING_ENTRY_MS).toBe(4_000);
  });
});
