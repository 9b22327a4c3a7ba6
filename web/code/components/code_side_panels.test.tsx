import { render, screen } from '@testing-library/react';
import type { CodeWorkspace } from '../types';

vi.mock('../../app/members', () => ({ useMemberDirectory: () => ({ options: [], isLoading: false }) }));
vi.mock('../../messaging', () => ({ useChannels: () => ({ data: [] }) }));
vi.mock('../../projects', () => ({ useProjectTasks: () => ({ data: [] }) }));
const mutation = () => ({ mutate: vi.fn(), isPending: false });
vi.mock('../queries', () => ({
  useAddCodeWorkspaceMember: mutation, useUpdateCodeWorkspaceMember: mutation, useRemoveCodeWorkspaceMember: mutation, useUpdateCodeWorkspace: mutation,
  useCodeWorkspaceActivity: () => ({ data: [], isLoading: false }),
}));
vi.mock('../run_queries', () => ({ useCodeTaskLinks: () => ({ data: [], isLoading: false }), useLinkCodeTask: mutation, useUnlinkCodeTask: mutation, useShareCodeWorkspace: mutation }));
const { CodeMembersPanel } = await import('./code_side_panels');
const { overviewFigures } = await import('./code_workspaces_page');

const workspace = (over: Partial<CodeWorkspace> = {}): CodeWorkspace => ({
  id: 'w', name: 'W', mode: 'live', status: 'active', createdBy: 'olivia', updatedAt: '',
  members: [{ id: 'm1', userId: 'olivia', role: 'owner' }, { id: 'm2', userId: 'mike', role: 'editor' }], ...over,
});

describe('members panel', () => {
  it('lets a manager change and remove members but never the owner', () => {
    render(<CodeMembersPanel workspace={workspace()} canManage nameOf={(id) => id} />);
    expect(screen.queryByLabelText('olivia role')).toBeNull();
    expect(screen.getByText('Owner')).toBeTruthy();
    expect(screen.getByLabelText('mike role')).toBeTruthy();
    expect(screen.getAllByRole('button', { name: 'Remove member' })).toHaveLength(1);
  });

  it('shows only role labels to a member who does not manage, and offers no member to add', () => {
    render(<CodeMembersPanel workspace={workspace()} canManage={false} nameOf={(id) => id} />);
    expect(screen.queryByRole('button', { name: 'Remove member' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Add member' })).toBeNull();
    expect(screen.getByText('Editor')).toBeTruthy();
  });

  it('tells when everyone is already in', () => {
    render(<CodeMembersPanel workspace={workspace()} canManage nameOf={(id) => id} />);
    screen.getByRole('button', { name: 'Add member' }).click();
    return screen.findByText('Every organisation member is already in this workspace.');
  });
});

describe('overview figures', () => {
  it('count what the list returned: a person once per workspace they belong to, and connected repositories', () => {
    const list = [workspace({ repositoryId: 'r' }), workspace({ id: 'w2' })];
    expect(overviewFigures(list)).toEqual({ active: 2, members: 4, repositories: 1 });
    expect(overviewFigures(list.slice(1))).toEqual({ active: 1, members: 2, repositories: 0 });
  });
});
