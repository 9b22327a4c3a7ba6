import type { ReactNode } from 'react';
import { QueryClientProvider, type QueryClient } from '@tanstack/react-query';
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { answer, installFakeTransport, resetFakes } from '../../../app/testing';
import type { TransportRequest } from '../../../app/api';
import { messageKeys } from '../../keys';
import type { MessagePages } from '../../lib/message_cache';
import { useMessages } from '../../queries';
import { onMessageCreated } from '../../realtime';
import { ROW_PX, stubListLayout } from '../../testing/list_layout';
import { msg, testClient } from '../../testing/message_fixtures';
import type { Message } from '../../types';
import { ConversationList, type ConversationItemProps } from './conversation_list';

stubListLayout();

const PAGE = 50;
const itemProps: ConversationItemProps = { viewer: { id: 'u1', email: 'me@x.test' }, users: new Map() };

/** The server's copy of channel c1: message n has id mn; pages of 50 newest first, the cursor is the oldest index shown. */
function channelServer(initial: number) {
  const stored: Message[] = [];
  const add = () => {
    const n = stored.length;
    const message = msg(`m${n}`, { content: `line ${n}` }, n);
    stored.push(message);
    return message;
  };
  for (let i = 0; i < initial; i += 1) add();
  const serve = (request: TransportRequest) => {
    const url = new URL(request.url);
    if (!url.pathname.endsWith('/channels/c1/messages')) return answer(404, {});
    const before = Number(url.searchParams.get('cursor') ?? stored.length);
    const from = Math.max(0, before - PAGE);
    return answer(200, { items: stored.slice(from, before), ...(from > 0 ? { nextCursor: String(from) } : {}) });
  };
  return { add, serve };
}

function Conversation() {
  const query = useMessages('c1');
  return (
    <ConversationList
      conversationKey="c1" messages={query.messages} itemProps={itemProps} hasOlder={!!query.hasNextPage}
      loadingOlder={query.isFetchingNextPage} loadOlder={query.fetchNextPage} releaseOlder={query.releaseOlder}
      loading={query.isLoading} emptyText="No messages yet." initialRect={{ width: 800, height: 600 }}
    />
  );
}

function setup(initial: number) {
  resetFakes();
  const server = channelServer(initial);
  const requests = installFakeTransport(server.serve);
  const client = testClient();
  const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
  render(<Conversation />, { wrapper });
  /** Messages written by others, each delivered live as the realtime connection would. */
  const live = (count: number) => act(() => {
    for (let i = 0; i < count; i += 1) onMessageCreated(client, server.add());
  });
  const firstPageFetches = () => requests.filter((request) => !new URL(request.url).searchParams.has('cursor')).length;
  return { client, live, firstPageFetches };
}

/** The cached pages' ids, newest page first. */
const cachedIds = (client: QueryClient) => client.getQueryData<MessagePages>(messageKeys.channel('c1'))!.pages.map((page) => page.items.map((m) => m.id));
const shownIds = (client: QueryClient) => [...cachedIds(client)].reverse().flat();
const range = (from: number, to: number) => Array.from({ length: to - from }, (_, i) => `m${from + i}`);
const list = () => screen.getByTestId('conversation-scroll');
const drawn = (id: string) => document.querySelector(`[data-message-id="${id}"]`) !== null;

describe('a long-followed conversation keeps only its newest page', () => {
  it('is cut back to a fresh newest page while it follows, and scrolling up fetches the older pages again', async () => {
    const { client, live, firstPageFetches } = setup(120);
    await waitFor(() => expect(drawn('m119')).toBe(true));
    live(200);
    // 250 on the newest page: the list asks, the newest 50 come back with a cursor to the rest.
    await waitFor(() => expect(cachedIds(client)).toEqual([range(270, 320)]));
    expect(firstPageFetches()).toBe(2);
    expect(drawn('m319')).toBe(true);

    // The member scrolls to the top and asks for older messages: the row at the top stays in place.
    list().scrollTop = 0;
    fireEvent.scroll(list());
    expect(drawn('m270')).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: 'Load older messages' }));
    await waitFor(() => expect(shownIds(client)).toEqual(range(220, 320)));
    // The view moved down by the 50 rows put above it (setting the offset scrolls; a browser then tells the list).
    fireEvent.scroll(list());
    expect(list().scrollTop).toBeGreaterThanOrEqual(PAGE * ROW_PX);
    expect(drawn('m270')).toBe(true);
    expect(drawn('m220')).toBe(false);

    // Back to the beginning: every message once, in order, nothing lost at the cut.
    for (let page = 0; page < 5; page += 1) {
      fireEvent.click(screen.getByRole('button', { name: 'Load older messages' }));
      await waitFor(() => expect(shownIds(client)[0]).toBe(`m${Math.max(0, 170 - page * PAGE)}`));
    }
    expect(screen.queryByRole('button', { name: 'Load older messages' })).toBeNull();
    expect(shownIds(client)).toEqual(range(0, 320));
  });

  it('keeps every page while the member reads further up', async () => {
    const { client, live, firstPageFetches } = setup(120);
    await waitFor(() => expect(drawn('m119')).toBe(true));
    list().scrollTop = 0;
    fireEvent.scroll(list());
    live(200);
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(shownIds(client)).toEqual(range(70, 320));
    expect(firstPageFetches()).toBe(1);
  });
});
