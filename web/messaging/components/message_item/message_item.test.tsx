import type { ReactNode } from 'react';
import { QueryClientProvider } from '@tanstack/react-query';
import { act, fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { installFakeTransport, answer, resetFakes, installMemoryVault } from '../../../app/testing';
import type { TransportRequest } from '../../../app/api';
import type { User } from '../../../app/api';
import { msg, testClient } from '../../testing/message_fixtures';
import type { Message } from '../../types';
import { MessageItem, type MessageItemProps } from './message_item';
import { MESSAGE_ITEM_TEXT as T } from './message_item_text';
import { editResult, reactionChips } from './message_lines';

const viewer: User = { id: 'u1', email: 'me@x.test', firstName: 'Mia', lastName: 'Stone' };
const other: User = { id: 'u2', email: 'ana@x.test', firstName: 'Ana', lastName: 'Lee' };
const users = new Map([[viewer.id, viewer], [other.id, other]]);

let requests: TransportRequest[] = [];
beforeEach(() => {
  resetFakes();
  installMemoryVault();
  requests = [];
  installFakeTransport((request) => {
    requests.push(request);
    return answer(200, { id: 'm1', channelId: 'c1', reactions: [] });
  });
});

function setup(message: Message, props: Partial<MessageItemProps> = {}) {
  const client = testClient();
  const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
  const user = userEvent.setup();
  render(<MessageItem message={message} viewer={viewer} users={users} {...props} />, { wrapper });
  // The pointer over the row builds its action bar.
  const row = screen.queryByTestId('message-item');
  if (row) fireEvent.mouseEnter(row);
  return { user };
}

const button = (name: string) => screen.queryByRole('button', { name });

describe('message item: body cases', () => {
  it('a deleted message shows only "Message deleted": no reactions, no "(edited)", no actions, no link card', () => {
    setup(msg('m1', { deletedAt: '2026-01-01T10:00:00Z', editedAt: '2026-01-01T09:30:00Z', content: 'see https://x.test', reactions: [{ emoji: '👍', userId: 'u2' }] }), {
      onDelete: vi.fn(), onQuoteReply: vi.fn(),
    });
    expect(screen.getByText(T.messageDeleted)).toBeTruthy();
    expect(screen.queryByText(T.edited)).toBeNull();
    expect(screen.queryByText(/👍/)).toBeNull();
    expect(screen.queryByTestId('message-actions')).toBeNull();
    expect(screen.queryByRole('link')).toBeNull();
  });

  it('a pending message shows "Sending when online…" and no action bar', () => {
    setup(msg('local-1', { pending: true, senderId: 'u1' }), { onDelete: vi.fn() });
    expect(screen.getByText(T.sendingWhenOnline)).toBeTruthy();
    expect(screen.queryByTestId('message-actions')).toBeNull();
  });

  it('a message refused after it was written offline shows "Not sent" with retry and discard, and no action bar', async () => {
    const onRetrySend = vi.fn();
    const onDiscardSend = vi.fn();
    const message = msg('unsent-1', { pending: true, notSent: true, senderId: 'u1' });
    const { user } = setup(message, { onRetrySend, onDiscardSend, onDelete: vi.fn() });
    expect(screen.getByText(T.notSent)).toBeTruthy();
    expect(screen.queryByText(T.sendingWhenOnline)).toBeNull();
    expect(screen.queryByTestId('message-actions')).toBeNull();
    await user.click(button(T.retrySend)!);
    await user.click(button(T.discardSend)!);
    expect([onRetrySend.mock.calls, onDiscardSend.mock.calls]).toEqual([[[message]], [[message]]]);
  });

  it('a call message offers no "Create task", "Edit message" or "Forward", and calls back with its kind', async () => {
    const onCallBack = vi.fn();
    const { user } = setup(msg('m1', { type: 'call', senderId: 'u1', metadata: { kind: 'video', status: 'missed', meetingId: 'x' } }), {
      canCreateTask: true, onEdit: vi.fn(), onForward: vi.fn(), onCallBack,
    });
    expect(screen.getByText('Missed video call')).toBeTruthy();
    expect(button(T.createTask)).toBeNull();
    expect(button(T.editMessage)).toBeNull();
    await user.click(screen.getByRole('button', { name: T.moreOptions }));
    expect(screen.queryByRole('menuitem', { name: T.forward })).toBeNull();
    await user.keyboard('{Escape}');
    await user.click(screen.getByRole('button', { name: T.callBack }));
    expect(onCallBack).toHaveBeenCalledWith('video');
  });

  it('a system message is one line with the author and no actions', () => {
    setup(msg('m1', { type: 'system', content: 'pinned a message' }));
    expect(screen.getByText('Ana Lee pinned a message')).toBeTruthy();
    expect(screen.queryByTestId('message-actions')).toBeNull();
  });

  it('a forwarded quote-reply names the forwarder source and jumps to the quoted message', async () => {
    const onJumpToMessage = vi.fn();
    const { user } = setup(
      msg('m1', {
        metadata: {
          forwarded: { channelId: 'c9', messageId: 'm0', senderId: 'u9', senderName: 'Old Name' },
          replyTo: { id: 'q1', senderId: 'u1', content: 'hello <@u2>', createdAt: '2026-01-01T08:00:00Z' },
        },
      }),
      { onJumpToMessage },
    );
    expect(screen.getByText('Forwarded from Old Name')).toBeTruthy();
    const quote = screen.getByTestId('quote-block');
    expect(within(quote).getByText('You')).toBeTruthy();
    expect(within(quote).getByText('hello @Ana Lee')).toBeTruthy();
    await user.click(quote);
    expect(onJumpToMessage).toHaveBeenCalledWith('q1');
  });
});

describe('message item: actions and reactions', () => {
  it('builds the action bar only once the row is pointed at', () => {
    const client = testClient();
    render(<QueryClientProvider client={client}><MessageItem message={msg('m1')} viewer={viewer} users={users} /></QueryClientProvider>);
    expect(screen.queryByTestId('message-actions')).toBeNull();
    fireEvent.focus(screen.getByTestId('message-item'));
    expect(screen.getByTestId('message-actions')).toBeTruthy();
  });

  it.each([
    ['own message', 'u1', false, true],
    ["another's message", 'u2', false, false],
    ["another's message with can-delete-any", 'u2', true, true],
  ])('delete on an %s: offered %s', (_name, senderId, canDeleteAny, offered) => {
    setup(msg('m1', { senderId }), { onDelete: vi.fn(), canDeleteAny });
    expect(!!button(T.deleteMessage)).toBe(offered);
  });

  it('two 👍 and one ❤️ give the chips 👍 2 and ❤️ 1 in first-occurrence order; a chip toggles the reaction', async () => {
    const reactions = [{ emoji: '👍', userId: 'u2' }, { emoji: '❤️', userId: 'u3' }, { emoji: '👍', userId: 'u1' }];
    expect(reactionChips(reactions, 'u1')).toEqual([
      { emoji: '👍', count: 2, mine: true },
      { emoji: '❤️', count: 1, mine: false },
    ]);
    const { user } = setup(msg('m1', { reactions }));
    const chips = screen.getAllByRole('button', { pressed: true }).concat(screen.getAllByRole('button', { pressed: false }));
    expect(chips.map((chip) => chip.textContent)).toEqual(['👍 2', '❤️ 1']);
    await user.click(screen.getByRole('button', { name: '❤️ 1' }));
    await act(async () => {});
    expect(requests.map((r) => [r.method, r.url.replace(/^.*\/messages/, '/messages'), r.body])).toEqual([
      ['POST', '/messages/m1/reactions', JSON.stringify({ emoji: '❤️' })],
    ]);
  });

  it('offers the bookmark action on every message', () => {
    setup(msg('m1'));
    expect(screen.queryByText(T.saved)).toBeNull();
    expect(button(T.saveMessage)).toBeTruthy();
  });

  it('the reply count opens the thread', async () => {
    const onOpenThread = vi.fn();
    const { user } = setup(msg('m1', { _count: { replies: 3 } }), { onOpenThread });
    await user.click(screen.getByRole('button', { name: '3 replies' }));
    expect(onOpenThread).toHaveBeenCalledWith(expect.objectContaining({ id: 'm1' }));
  });
});

describe('message item: editing in place', () => {
  it.each([
    ['only trailing blanks added', 'hello <@u2>', 'hello @Ana Lee   ', null],
    ['emptied', 'hello', '   ', null],
    ['changed, with a mention', 'hello', ' hi @Ana Lee ', 'hi <@u2>'],
  ])('%s', (_name, stored, typed, want) => {
    const encode = (text: string) => text.replace('@Ana Lee', '<@u2>');
    expect(editResult(typed, stored, encode)).toBe(want);
  });

  it('Enter saves the encoded text; trailing blanks send nothing; Escape restores', async () => {
    const onEdit = vi.fn();
    const { user } = setup(msg('m1', { senderId: 'u1', content: 'hi <@u2>' }), { onEdit });
    await user.click(screen.getByRole('button', { name: T.editMessage }));
    const box = screen.getByRole<HTMLInputElement>('textbox', { name: T.editBox });
    expect(box.value).toBe('hi @Ana Lee');
    await user.type(box, '   {Enter}');
    expect(onEdit).not.toHaveBeenCalled();
    expect(screen.queryByRole('textbox', { name: T.editBox })).toBeNull();

    await user.click(screen.getByRole('button', { name: T.editMessage }));
    await user.type(screen.getByRole('textbox', { name: T.editBox }), ' there{Escape}');
    expect(onEdit).not.toHaveBeenCalled();

    await user.click(screen.getByRole('button', { name: T.editMessage }));
    await user.type(screen.getByRole('textbox', { name: T.editBox }), ' there');
    await user.click(screen.getByRole('button', { name: T.saveEdit }));
    expect(onEdit).toHaveBeenCalledExactlyOnceWith('m1', 'hi <@u2> there');
  });
});
