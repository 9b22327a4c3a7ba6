import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAppStore } from '../../app/navigation';
import { meKeys } from '../../app/query';
import { RealtimeContext, type RealtimeValue } from '../../app/realtime';
import * as api from '../api';
import { whiteboardStore as store } from '../board_session';
import { box } from '../lib/test_objects';
import type { CanvasDetail } from '../lib/types';
import { WhiteboardBoardPage } from './board_page';

vi.mock('../api', async (original) => ({
  ...(await original<typeof import('../api')>()),
  getCanvas: vi.fn(),
  openCanvas: vi.fn(async () => undefined),
  applyCanvasBatch: vi.fn(),
}));

beforeAll(() => {
  if (!('ResizeObserver' in window)) Object.assign(window, { ResizeObserver: class { observe() {} disconnect() {} } });
});

const detail = (role: string): CanvasDetail => ({
  id: 'b1', name: 'Launch plan', description: null, visibility: 'organisation', status: 'active', isFavorite: false, collaboratorIds: [],
  objectCount: 1, coverColor: null, projectId: null, meetingId: null, createdBy: 'u0', createdAt: '', updatedAt: '',
  objects: [box('a', 0, 0)], comments: [], collaborators: [], role, objectVersion: 0,
});

function socketDouble() {
  return { connected: true, active: true, io: { on: () => undefined }, on: () => undefined, emit: vi.fn(), connect: () => undefined, disconnect: () => undefined };
}

let realtimeNow: Partial<RealtimeValue> | null = null;

function renderPage(realtime: Partial<RealtimeValue> | null) {
  realtimeNow = realtime;
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  client.setQueryData(meKeys.me(), { id: 'me', firstName: 'Mike', lastName: 'Member', email: 'mike@x' });
  const wrap = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>
      <RealtimeContext.Provider value={realtimeNow as RealtimeValue | null}>{children}</RealtimeContext.Provider>
    </QueryClientProvider>
  );
  return render(<WhiteboardBoardPage />, { wrapper: wrap });
}

beforeEach(() => {
  store.getState().reset('none');
  useAppStore.setState({ activeCanvasId: 'b1' });
  vi.mocked(api.applyCanvasBatch).mockReset();
});
afterEach(() => vi.useRealTimers());

describe('the board page', () => {
  it.each([
    ['viewer', []],
    ['commenter', ['Select', 'Hand', 'Comment']],
  ])('gives a %s a read-only board that never saves', async (role, tools) => {
    vi.mocked(api.getCanvas).mockResolvedValue(detail(role));
    renderPage(null);
    await screen.findByText('View only');
    const palette = screen.queryByRole('toolbar', { name: 'Tools' });
    expect(palette ? [...palette.querySelectorAll('button')].map((b) => b.getAttribute('aria-label')) : []).toEqual(tools);
    act(() => store.getState().applyBatch({ update: [{ id: 'a', x: 5 }] }));
    await new Promise((r) => setTimeout(r, 1000));
    expect(api.applyCanvasBatch).not.toHaveBeenCalled();
  });

  it('sends an editor’s quick edits as one batch', async () => {
    vi.mocked(api.getCanvas).mockResolvedValue(detail('editor'));
    vi.mocked(api.applyCanvasBatch).mockResolvedValue({ seq: 1 });
    renderPage(null);
    await screen.findByRole('toolbar', { name: 'Tools' });
    await waitFor(() => expect(store.getState().objects.has('a')).toBe(true));
    act(() => {
      for (let i = 1; i <= 10; i++) store.getState().applyBatch({ update: [{ id: 'a', x: i }] });
    });
    await waitFor(() => expect(api.applyCanvasBatch).toHaveBeenCalledTimes(1), { timeout: 2000 });
    expect(vi.mocked(api.applyCanvasBatch).mock.calls[0]).toEqual(['b1', { create: [], update: [{ id: 'a', x: 10 }], delete: [] }]);
  });

  it('tells the member when the server refuses a save for good, and shows the board as saved', async () => {
    vi.mocked(api.getCanvas).mockResolvedValue(detail('editor'));
    vi.mocked(api.applyCanvasBatch).mockRejectedValue(Object.assign(new Error('You can only view this whiteboard'), { status: 403 }));
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    renderPage(null);
    await screen.findByRole('toolbar', { name: 'Tools' });
    await waitFor(() => expect(store.getState().objects.has('a')).toBe(true));
    act(() => store.getState().applyBatch({ update: [{ id: 'a', x: 77 }] }));
    expect((await screen.findByRole('alert', {}, { timeout: 2000 })).textContent).toContain('1 change could not be saved (You can only view this whiteboard)');
    await waitFor(() => expect(store.getState().objects.get('a')!.x).toBe(0));
    expect(api.applyCanvasBatch).toHaveBeenCalledTimes(1);
  });

  it('joins the board room when connected and again after a reconnect, reading the board again', async () => {
    vi.mocked(api.getCanvas).mockResolvedValue(detail('editor'));
    const socket = socketDouble();
    const view = renderPage({ socket, connected: true });
    await screen.findByRole('toolbar', { name: 'Tools' });
    expect(socket.emit).toHaveBeenCalledWith('join-canvas', 'b1');
    const reads = vi.mocked(api.getCanvas).mock.calls.length;
    // The connection drops and comes back.
    for (const connected of [false, true]) {
      realtimeNow = { socket, connected };
      act(() => view.rerender(<WhiteboardBoardPage />));
    }
    expect(socket.emit.mock.calls.filter(([e]) => e === 'join-canvas')).toHaveLength(2);
    await waitFor(() => expect(vi.mocked(api.getCanvas).mock.calls.length).toBeGreaterThan(reads));
  });
});
