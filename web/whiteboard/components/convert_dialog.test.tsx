import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import * as api from '../api';
import { whiteboardStore as store } from '../board_session';
import { box } from '../lib/test_objects';
import { ConvertToTasksDialog } from './convert_dialog';

vi.mock('../../projects', () => ({ useProjects: () => ({ data: [{ id: 'p1', name: 'Website relaunch' }] }) }));
vi.mock('../api', async (original) => ({ ...(await original<typeof import('../api')>()), convertCanvasObjects: vi.fn() }));

beforeEach(() => {
  store.getState().reset('b1');
  store.getState().hydrate({ objects: [box('a', 0, 0, 10, 10, { metadata: { text: 'Ship it' } }), box('b', 0, 0)] });
});

describe('converting objects to tasks', () => {
  it('asks for a project, then links each converted object to its task', async () => {
    vi.mocked(api.convertCanvasObjects).mockResolvedValue({ tasks: [{ objectId: 'a', taskId: 't1' }, { objectId: 'gone', taskId: 't2' }] });
    const onClose = vi.fn();
    render(
      <QueryClientProvider client={new QueryClient()}>
        <ConvertToTasksDialog canvasId="b1" objectIds={['a', 'gone']} defaultProjectId={null} onClose={onClose} />
      </QueryClientProvider>,
    );
    expect(screen.getByText('Create 2 real Zentrova tasks and link them to these objects.')).toBeTruthy();
    const confirm = screen.getByRole('button', { name: 'Create 2 tasks' }) as HTMLButtonElement;
    expect(confirm.disabled).toBe(true);
    fireEvent.change(screen.getByLabelText('Project'), { target: { value: 'p1' } });
    await act(async () => fireEvent.click(confirm));
    await waitFor(() => expect(onClose).toHaveBeenCalled());
    expect(api.convertCanvasObjects).toHaveBeenCalledWith('b1', { objectIds: ['a', 'gone'], target: 'task', projectId: 'p1' });
    expect(store.getState().objects.get('a')!.metadata).toEqual({ text: 'Ship it', taskId: 't1', projectId: 'p1' });
    expect(store.getState().undoStack.map((e) => e.label)).toEqual(['link task']);
  });
});
