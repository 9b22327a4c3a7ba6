import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import * as api from '../api';
import { whiteboardStore as store } from '../board_session';
import type { CanvasComment } from '../lib/comments';
import { box } from '../lib/test_objects';
import { CommentPins } from './comments';

vi.mock('../api', async (original) => ({
  ...(await original<typeof import('../api')>()),
  updateComment: vi.fn(async (_c: string, id: string, body: { metadata?: object; status?: string }) => ({ ...store.getState().comments.find((c) => c.id === id), ...body })),
}));

const thread = (extra: Partial<CanvasComment> = {}): CanvasComment => ({
  id: 't1', canvasId: 'c1', objectId: 'a', x: null, y: null, parentId: null, body: 'Look here', authorId: 'author', status: 'open',
  metadata: { unreadBy: ['me'], followers: [] }, createdAt: new Date().toISOString(), ...extra,
});

function renderPins(role = 'editor') {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const wrap = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
  return render(<CommentPins canvasId="c1" selfUserId="me" role={role} />, { wrapper: wrap });
}

beforeEach(() => {
  vi.mocked(api.updateComment).mockClear();
  store.getState().reset('c1');
  store.getState().hydrate({ objects: [box('a', 0, 0, 100, 100)], comments: [thread() as never] });
});

const stored = () => store.getState().comments[0] as unknown as CanvasComment;

describe('comment pins', () => {
  it('opening an unread thread clears the mark; "Mark as unread" sets it again and closes the card', async () => {
    renderPins();
    fireEvent.click(screen.getByTitle('Open comment thread'));
    await waitFor(() => expect(stored().metadata.unreadBy).toEqual([]));
    expect(screen.getByRole('dialog', { name: 'Comment thread' })).toBeTruthy();
    fireEvent.click(screen.getByTitle('More'));
    fireEvent.click(screen.getByRole('menuitem', { name: 'Mark as unread' }));
    await waitFor(() => expect(stored().metadata.unreadBy).toEqual(['me']));
    expect(screen.queryByRole('dialog', { name: 'Comment thread' })).toBeNull();
  });

  it.each([['editor', 'author', false], ['owner', 'author', true], ['editor', 'me', true]])('a %s sees Delete on a thread of %s: %s', (role, authorId, shown) => {
    store.getState().upsertComment(thread({ authorId, metadata: {} }) as never);
    renderPins(role);
    fireEvent.click(screen.getByTitle('Open comment thread'));
    fireEvent.click(screen.getByTitle('More'));
    expect(!!screen.queryByRole('menuitem', { name: 'Delete' })).toBe(shown);
  });

  it('hides the pin while its object is hidden', () => {
    store.getState().applyBatch({ update: [{ id: 'a', hidden: true }] });
    renderPins();
    expect(screen.queryByTitle('Open comment thread')).toBeNull();
  });

  it('a pin follows its object while it is dragged, and stays put while another object is', () => {
    store.getState().applyBatch({ create: [box('b', 400, 0, 100, 100)] });
    renderPins();
    const pin = () => screen.getByTitle('Open comment thread').style;
    expect([pin().left, pin().top]).toEqual(['32px', '5px']);
    act(() => store.getState().previewObjectChanges([{ id: 'a', x: 200, y: 100 }]));
    expect([pin().left, pin().top]).toEqual(['232px', '105px']);
    act(() => store.getState().commitLiveEdit('move'));
    act(() => store.getState().previewObjectChanges([{ id: 'b', x: 600 }]));
    expect([pin().left, pin().top]).toEqual(['232px', '105px']);
  });
});
