import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { initialAppState, useAppStore } from '../../navigation';
import { CreateDialog } from './create_dialog';
import { useCreateDialogStore } from './create_dialog_store';

const createChannel = vi.fn();
const createDirect = vi.fn();
vi.mock('../../../messaging/queries', () => ({
  useCreateChannel: () => ({ mutateAsync: createChannel }),
  useCreateDirectChannel: () => ({ mutateAsync: createDirect }),
}));
const createProject = vi.fn();
vi.mock('../../../projects/queries', () => ({ useCreateProject: () => ({ mutateAsync: createProject }) }));
vi.mock('../members/use_member_directory', () => ({
  useMemberDirectory: () => ({
    isLoading: false,
    error: null,
    options: [
      { userId: 'u-mona', name: 'Mona Manager', email: 'mona@acme.test', roleName: 'Manager', external: false },
      { userId: 'u-erin', name: 'Erin External', email: 'erin@acme.test', roleName: 'External collaborator', external: true },
    ],
  }),
}));

function open(kind: 'channel' | 'direct' | 'project') {
  const onClose = vi.fn();
  render(<CreateDialog kind={kind} onClose={onClose} />);
  return { onClose, user: userEvent.setup() };
}

describe('CreateDialog', () => {
  beforeEach(() => {
    useAppStore.setState({ ...initialAppState(), activeWorkspaceId: 'ws-1' });
    createChannel.mockReset();
    createDirect.mockReset();
  });

  it('creates a private channel with the chosen members and opens it', async () => {
    createChannel.mockResolvedValue({ id: 'c-new' });
    const { user, onClose } = open('channel');
    screen.getByText('Create a public or private space for your team.');
    expect(screen.queryByTestId('member-picker')).toBeNull();
    await user.type(screen.getByLabelText('Channel name'), ' design ');
    await user.click(screen.getByRole('switch', { name: 'Private channel' }));
    await user.click(screen.getByRole('button', { name: /Mona Manager/ }));
    await user.click(screen.getByRole('button', { name: 'Create' }));
    expect(createChannel).toHaveBeenCalledWith({ name: 'design', workspaceId: 'ws-1', type: 'private', memberIds: ['u-mona'] });
    expect(onClose).toHaveBeenCalled();
    expect(useAppStore.getState()).toMatchObject({ activeView: 'channel', activeChannelId: 'c-new' });
  });

  it.each<['channel' | 'direct', string]>([
    ['channel', "Couldn't create the channel."],
    ['direct', "Couldn't start the conversation."],
  ])('a %s that fails without a reason shows %j in the dialog', async (kind, text) => {
    (kind === 'channel' ? createChannel : createDirect).mockRejectedValue({});
    const { user, onClose } = open(kind);
    if (kind === 'channel') await user.type(screen.getByLabelText('Channel name'), 'ops');
    else await user.click(screen.getByRole('button', { name: /Mona Manager/ }));
    await user.click(screen.getByRole('button', { name: 'Create' }));
    expect((await screen.findByRole('alert')).textContent).toBe(text);
    expect(onClose).not.toHaveBeenCalled();
  });

  it('creates in the workspace the opening screen names when none is active', async () => {
    createChannel.mockResolvedValue({ id: 'c-new' });
    useAppStore.setState({ activeWorkspaceId: null });
    useCreateDialogStore.getState().open('channel', 'ws-of-channel');
    const { user } = open('channel');
    await user.type(screen.getByLabelText('Channel name'), 'ops');
    await user.click(screen.getByRole('button', { name: 'Create' }));
    expect(createChannel).toHaveBeenCalledWith({ name: 'ops', workspaceId: 'ws-of-channel', type: 'public', memberIds: [] });
  });

  it('needs a member for a direct message and shows a server failure under the form, keeping the choice', async () => {
    createDirect.mockRejectedValue(new Error('Members must belong to the organisation'));
    const { user, onClose } = open('direct');
    const create = screen.getByRole<HTMLButtonElement>('button', { name: 'Create' });
    expect(create.disabled).toBe(true);
    await user.type(screen.getByLabelText('Search members'), 'erin');
    expect(screen.queryByText('Mona Manager')).toBeNull();
    await user.click(screen.getByRole('button', { name: /Erin External/ }));
    await user.click(create);
    expect(createDirect).toHaveBeenCalledWith(['u-erin']);
    expect((await screen.findByRole('alert')).textContent).toMatch(/^Members must belong to the organisation/);
    expect(screen.getByRole('option', { name: /Erin External/ }).getAttribute('aria-selected')).toBe('true');
    expect(onClose).not.toHaveBeenCalled();
    expect(useAppStore.getState().activeView).not.toBe('dm');
  });

  it('opens the new conversation after creating it', async () => {
    createDirect.mockResolvedValue({ id: 'd-new' });
    const { user } = open('direct');
    await user.click(screen.getByRole('button', { name: /Mona Manager/ }));
    await user.click(screen.getByRole('button', { name: 'Create' }));
    expect(useAppStore.getState()).toMatchObject({ activeView: 'dm', activeChannelId: 'd-new' });
  });

  it('creates a project with its initial members and opens it', async () => {
    createProject.mockResolvedValue({ id: 'p-new' });
    const { user } = open('project');
    screen.getByText('Create a project and choose its initial members.');
    await user.type(screen.getByLabelText('Project name'), 'Launch');
    await user.click(screen.getByRole('button', { name: /Erin External/ }));
    await user.click(screen.getByRole('button', { name: 'Create' }));
    expect(createProject).toHaveBeenCalledWith({ name: 'Launch', workspaceId: 'ws-1', memberIds: ['u-erin'] });
    expect(useAppStore.getState()).toMatchObject({ activeView: 'project', activeProjectId: 'p-new' });
  });
});
