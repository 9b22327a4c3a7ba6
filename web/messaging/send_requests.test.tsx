import type { ReactNode } from 'react';
import { QueryClientProvider } from '@tanstack/react-query';
import { act, renderHook, waitFor } from '@testing-library/react';
import { setActiveOrganisation } from '../app/auth';
import { answer, installFakeClock, installFakeTransport, installMemoryVault, resetFakes } from '../app/testing';
import { useMessages } from './queries';
import { useSendOrQueue } from './send_queries';
import { msg, testClient } from './testing/message_fixtures';

/** How many requests one send costs with a long conversation loaded. */

const PAGES = 20;
let requests: ReturnType<typeof installFakeTransport>;

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
  requests = installFakeTransport((request) => {
    if (request.method === 'POST') return answer(201, msg('new', { content: 'hi', clientMessageId: 'k' }));
    const cursor = Number(new URL(request.url).searchParams.get('cursor') ?? PAGES);
    const page = cursor - 1;
    return answer(200, { items: [msg(`m${page}`)], ...(page > 0 ? { nextCursor: String(page) } : {}) });
  });
});
afterEach(() => setActiveOrganisation(null));

it('one send with twenty pages loaded makes one POST and reloads no page', async () => {
  const client = testClient();
  const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
  const { result } = renderHook(() => ({ list: useMessages('c1'), send: useSendOrQueue() }), { wrapper });
  await waitFor(() => expect(result.current.list.isSuccess).toBe(true));
  for (let i = 1; i < PAGES; i++) {
    await act(() => result.current.list.fetchNextPage());
    await waitFor(() => expect(result.current.list.data!.pages).toHaveLength(i + 1));
  }
  const before = requests.length;

  await act(async () => {
    await result.current.send.sendOrQueue({ channelId: 'c1', content: 'hi' });
  });
  await new Promise((r) => setTimeout(r, 20));

  const made = requests.slice(before).map((r) => r.method);
  console.info(`requests for one send with ${PAGES} pages loaded: ${made.length} (${made.join(', ')})`);
  expect(made).toEqual(['POST']);
  expect(result.current.list.messages.at(-1)!.id).toBe('new');
});
