import { createRef, useState, type ReactNode } from 'react';
import { QueryClientProvider } from '@tanstack/react-query';
import { act, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { stubListLayout } from '../../testing/list_layout';
import { msg, testClient } from '../../testing/message_fixtures';
import type { Message } from '../../types';
import { ConversationList, type ConversationController, type ConversationItemProps } from './conversation_list';

stubListLayout();

const many = (from: number, count: number): Message[] =>
  Array.from({ length: count }, (_, i) => msg(`m${from + i}`, { content: `line ${from + i}` }, from + i));
const itemProps: ConversationItemProps = { viewer: { id: 'u1', email: 'me@x.test' }, users: new Map() };

function wrapper({ children }: { children: ReactNode }) {
  return <QueryClientProvider client={testClient()}>{children}</QueryClientProvider>;
}

/** A conversation that loads a page of 50 older messages per call, down to message 0. */
function Paged({ start, controller }: { start: number; controller: React.RefObject<ConversationController | null> }) {
  const [messages, setMessages] = useState(() => many(start, 2000 - start));
  const first = Number(messages[0]!.id.slice(1));
  const loadOlder = async () => setMessages((now) => [...many(Math.max(0, first - 50), Math.min(50, first)), ...now]);
  return (
    <ConversationList
      conversationKey="c1" messages={messages} itemProps={itemProps} hasOlder={first > 0} loadingOlder={false}
      loadOlder={loadOlder} emptyText="No messages yet." controllerRef={controller} initialRect={{ width: 800, height: 600 }}
    />
  );
}

describe('conversation list', () => {
  it('draws only the rows in view, not all 2,000', () => {
    render(<Paged start={0} controller={createRef()} />, { wrapper });
    const drawn = screen.getAllByTestId('message-item').length;
    expect(drawn).toBeGreaterThan(5);
    expect(drawn).toBeLessThan(40);
  });

  it('shows the empty text', () => {
    render(
      <ConversationList conversationKey="c1" messages={[]} itemProps={itemProps} hasOlder={false} loadingOlder={false}
        loadOlder={async () => {}} emptyText="No messages yet. Say hello." />,
      { wrapper },
    );
    expect(screen.getByText('No messages yet. Say hello.')).toBeTruthy();
  });

  it('a jump loads older pages until the message is there, then draws and highlights it', async () => {
    const controller = createRef<ConversationController>();
    render(<Paged start={1800} controller={controller} />, { wrapper });
    expect(document.querySelector('[data-message-id="m1700"]')).toBeNull();
    // Not inside act: the list must draw each page before the jump looks again, as in the app.
    const jumped = controller.current!.jumpToMessage('m1700');
    await waitFor(() => expect(document.querySelector('[data-message-id="m1700"]')?.className).toContain('bg-primary/15'));
    await act(() => jumped);
  });

  it('selection mode: rows toggle by click and key; deleted and pending rows cannot be chosen', async () => {
    const messages = [msg('a'), msg('b', { deletedAt: '2026-01-01T00:00:00Z' }), msg('c', { pending: true }), msg('d')];
    const toggle = vi.fn();
    const user = userEvent.setup();
    render(
      <ConversationList conversationKey="c1" messages={messages} itemProps={itemProps} hasOlder={false} loadingOlder={false}
        loadOlder={async () => {}} emptyText="" selection={{ selected: new Set(['a']), toggle }} initialRect={{ width: 800, height: 600 }} />,
      { wrapper },
    );
    const boxes = screen.getAllByRole('checkbox', { name: 'Select message' });
    expect(boxes.map((box) => [box.getAttribute('aria-checked'), box.getAttribute('aria-disabled')])).toEqual([
      ['true', 'false'], ['false', 'true'], ['false', 'true'], ['false', 'false'],
    ]);
    await user.click(boxes[1]!);
    expect(toggle).not.toHaveBeenCalled();
    await user.click(boxes[3]!);
    boxes[0]!.focus();
    await user.keyboard(' ');
    expect(toggle.mock.calls.map(([m]) => m.id)).toEqual(['d', 'a']);
  });
});
