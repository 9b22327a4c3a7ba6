import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { PermissionUser } from '@zentrova-one/authorization';
import { useAppStore } from '../../app/navigation';
import { PermissionProvider } from '../../app/permissions';
import { meKeys } from '../../app/query';
import * as api from '../api';
import type { Canvas } from '../lib/types';
import { WhiteboardListPage } from './board_list_page';

vi.mock('../api', async (original) => ({
  ...(await original<typeof import('../api')>()),
  getCanvases: vi.fn(),
  getCanvasTemplates: vi.fn(async () => [{ id: 't1', key: 'flowchart', name: 'Flowchart', category: 'Diagramming', description: 'd', builtin: true }]),
  createCanvas: vi.fn(),
  createCanvasFromTemplate: vi.fn(),
  deleteCanvas: vi.fn(async () => undefined),
}));

const board = (id: string, objectCount: number): Canvas => ({
  id, name: `Board ${id}`, description: null, visibility: 'team', status: 'active', isFavorite: false, collaboratorIds: [], objectCount,
  coverColor: null, projectId: null, meetingId: null, createdBy: 'u', createdAt: '2026-01-01T00:00:00Z', updatedAt: '2026-01-01T00:00:00Z',
});

const viewer = (id: string, permissions: string[] = []): PermissionUser => ({
  id, organisationId: 'o', permissions, dataScopes: [], isSuperAdmin: false, roleName: 'Someone', roleCategory: 'member',
});

/** The page as `user` sees it; by default the creator of every board ('u'). */
function renderPage(user: PermissionUser = viewer('u')) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  client.setQueryData(meKeys.me(), { id: user.id });
  const wrap = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}><PermissionProvider user={user}>{children}</PermissionProvider></QueryClientProvider>
  );
  return render(<WhiteboardListPage />, { wrapper: wrap });
}

beforeEach(() => {
  vi.mocked(api.getCanvases).mockReset();
  vi.mocked(api.createCanvas).mockReset();
  vi.mocked(api.createCanvasFromTemplate).mockReset();
  vi.mocked(api.deleteCanvas).mockClear();
});

describe('the whiteboard list', () => {
  it('counts objects in words', async () => {
    vi.mocked(api.getCanvases).mockResolvedValue([board('a', 1), board('b', 0)]);
    renderPage();
    expect(await screen.findByText(/^1 object ·/)).toBeTruthy();
    expect(screen.getByText(/^0 objects ·/)).toBeTruthy();
  });

  it('shows the empty state with "Create Whiteboard" when a search matches nothing', async () => {
    vi.mocked(api.getCanvases).mockResolvedValue([]);
    renderPage();
    fireEvent.change(screen.getByLabelText('Search whiteboards'), { target: { value: 'zzz' } });
    await waitFor(() => expect(api.getCanvases).toHaveBeenLastCalledWith({ scope: 'recent', search: 'zzz', sort: 'recent' }));
    expect(await screen.findByRole('button', { name: 'Create Whiteboard' })).toBeTruthy();
  });

  it('creates an unnamed board as "Untitled Whiteboard" for the team and opens it', async () => {
    vi.mocked(api.getCanvases).mockResolvedValue([]);
    vi.mocked(api.createCanvas).mockResolvedValue(board('new', 0));
    renderPage();
    fireEvent.click(screen.getByRole('button', { name: 'New Whiteboard' }));
    fireEvent.click(screen.getByRole('button', { name: 'Create' }));
    await waitFor(() => expect(useAppStore.getState().activeCanvasId).toBe('new'));
    expect(api.createCanvas).toHaveBeenCalledWith({ name: 'Untitled Whiteboard', visibility: 'team' });
  });

  it('creates from a built-in template by its key', async () => {
    vi.mocked(api.getCanvases).mockResolvedValue([]);
    vi.mocked(api.createCanvasFromTemplate).mockResolvedValue(board('tpl', 7));
    renderPage();
    fireEvent.click(screen.getByRole('button', { name: 'Templates' }));
    fireEvent.click(await screen.findByRole('button', { name: /Flowchart/ }));
    await waitFor(() => expect(api.createCanvasFromTemplate).toHaveBeenCalledWith('flowchart', { name: 'Flowchart' }));
  });

  it('asks in the app\'s dialog before deleting; declining changes nothing, confirming deletes', async () => {
    vi.mocked(api.getCanvases).mockResolvedValue([board('a', 1)]);
    renderPage();
    const ask = async () => {
      fireEvent.click(await screen.findByTitle('More'));
      fireEvent.click(screen.getByRole('menuitem', { name: 'Delete' }));
      const dialog = await screen.findByRole('dialog');
      expect(dialog.textContent).toContain('Delete "Board a"? This cannot be undone.');
      return dialog;
    };
    fireEvent.click(within(await ask()).getByRole('button', { name: 'Cancel' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(api.deleteCanvas).not.toHaveBeenCalled();
    fireEvent.click(within(await ask()).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(api.deleteCanvas).toHaveBeenCalled());
  });

  it.each([
    ['the board\'s creator', viewer('u'), true],
    ['a whiteboard manager', viewer('m', ['collaboration.canvas.manage']), true],
    ['another member', viewer('m', ['collaboration.canvas.view']), false],
  ])('offers archive and delete to %s', async (_who, user, offered) => {
    vi.mocked(api.getCanvases).mockResolvedValue([board('a', 1)]);
    renderPage(user);
    fireEvent.click(await screen.findByTitle('More'));
    const items = screen.getAllByRole('menuitem').map((item) => item.textContent);
    expect(items).toEqual(offered ? ['Open', 'Duplicate', 'Archive', 'Delete'] : ['Open', 'Duplicate']);
  });
});
