import type { ReactNode } from 'react';
import { QueryClientProvider } from '@tanstack/react-query';
import { act, renderHook, waitFor } from '@testing-library/react';
import { ApiError } from '../app/api';
import { setActiveOrganisation } from '../app/auth';
import { useAppStore } from '../app/navigation';
import { installFakeClock, resetFakes } from '../app/testing';
import type { QueuedMessagePayload } from './lib/outbox_port';
import type { MessagePages } from './lib/message_cache';
import { messageKeys } from './keys';
import { createMessageOutbox, deliverQueuedMessage } from './local_outbox';
import { unsentMessage, useUnsentMessages, withUnsent } from './refused_messages';
import { idsOf, msg, pages, testClient } from './testing/message_fixtures';

const payload = (content: string, fields: Partial<QueuedMessagePayload> = {}): QueuedMessagePayload => ({
  channelId: 'c1', content, attachmentIds: [], parentMessageId: null, replyToMessageId: null, clientMessageId: `k-${content}`, ...fields,
});

beforeEach(() => {
  localStorage.clear();
  installFakeClock(Date.parse('2026-01-01T09:00:05.000Z'));
  setActiveOrganisation('org-a');
  useAppStore.setState({ connection: 'connected', pendingCount: 0 });
});
afterEach(() => resetFakes());

it('places a not-sent row by the time it was written', () => {
  const messages = [msg('a', {}, 1), msg('b', {}, 10)];
  const row = unsentMessage({ id: 'q1', type: 'refused-message', payload: payload('late'), organisationId: 'org-a', createdAt: msg('x', {}, 5).createdAt }, 'u1');
  expect(withUnsent(messages, [row]).map((m) => m.id)).toEqual(['a', 'unsent-q1', 'b']);
  expect([row.notSent, row.pending, row.senderId, row.content]).toEqual([true, true, 'u1', 'late']);
});

describe('a message the server refused for good', () => {
  async function refusedSetUp() {
    let refuse = true;
    const client = testClient();
    client.setQueryData(messageKeys.channel('c1'), pages(['m1']));
    const stored = msg('s1', { content: 'to a moved channel', clientMessageId: 'k-to a moved channel' });
    const box = createMessageOutbox(
      deliverQueuedMessage(client, async () => {
        if (refuse) throw new ApiError(404, 'Channel not found');
        return stored;
      }),
      () => {},
    );
    await box.enqueue(payload('to a moved channel'));
    await box.enqueue(payload('in a thread', { parentMessageId: 'p1' }));
    await box.enqueue(payload('elsewhere', { channelId: 'c2' }));
    await box.flush();
    const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
    const view = renderHook(() => useUnsentMessages('c1', 'u1', box), { wrapper });
    await waitFor(() => expect(view.result.current.messages).toHaveLength(1));
    return { client, box, view, accept: () => (refuse = false) };
  }

  it('shows in its own conversation only, as not sent', async () => {
    const { view } = await refusedSetUp();
    expect(view.result.current.messages.map((m) => [m.content, m.channelId, m.notSent])).toEqual([['to a moved channel', 'c1', true]]);
  });

  it('discard drops it for good', async () => {
    const { view, box } = await refusedSetUp();
    await act(() => view.result.current.discard(view.result.current.messages[0]!));
    await waitFor(() => expect(view.result.current.messages).toEqual([]));
    expect((await box.listRefused()).map((item) => item.payload.content)).toEqual(['in a thread', 'elsewhere']);
  });

  it('retry sends it again at once when connected, and the stored copy takes its place', async () => {
    const { view, box, client, accept } = await refusedSetUp();
    accept();
    await act(() => view.result.current.retry(view.result.current.messages[0]!));
    await waitFor(() => expect(view.result.current.messages).toEqual([]));
    expect(idsOf(client.getQueryData<MessagePages>(messageKeys.channel('c1')))).toEqual([['m1', 's1']]);
    await expect(box.count()).resolves.toBe(0);
  });

  it('shows once when another delivery takes it as soon as it is queued again', async () => {
    const { view, box, client, accept } = await refusedSetUp();
    accept();
    // The outbox's own retry or the connection's flush can deliver it before the retry goes on.
    const requeue = box.retry.bind(box);
    box.retry = async (item) => {
      await requeue(item);
      await box.flush();
    };
    await act(() => view.result.current.retry(view.result.current.messages[0]!));
    await waitFor(() => expect(view.result.current.messages).toEqual([]));
    expect(idsOf(client.getQueryData<MessagePages>(messageKeys.channel('c1')))).toEqual([['m1', 's1']]);
  });
});
