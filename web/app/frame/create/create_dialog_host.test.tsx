import { fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { initialAppState, useAppStore } from '../../navigation';
import { useCreateDialogStore, type CreateKind } from '../../manifest';
import { CREATE_ACTIONS } from '../feature_registry';
import { CreateDialogHost } from './create_dialog_host';

const createChannel = vi.fn();
const createDirect = vi.fn();
vi.mock('../../../messaging/queries', () => ({
  useCreateChannel: () => ({ mutateAsync: createChannel }),
  useCreateDirectChannel: () => ({ mutateAsync: createDirect }),
}));
const createProject = vi.fn();
vi.mock('../../../projects/queries', () => ({ useCreateProject: () => ({ mutateAsync: createProject }) }));
const createMeeting = vi.fn();
vi.mock('../../../calls/api', async (original) => ({ ...(await original<typeof import('../../../calls/api')>()), createMeeting: (input: unknown) => createMeeting(input) }));
vi.mock('../../members/use_member_directory', () => ({
  useMemberDirectory: () => ({
    isLoading: false,
    error: null,
    options: [
      { userId: 'u-mona', name: 'Mona Manager', email: 'mona@acme.test', roleName: 'Manager', external: false },
      { userId: 'u-erin', name: 'Erin External', email: 'erin@acme.test', roleName: 'External collaborator', external: true },
    ],
  }),
}));

/** Opens a kind's registered dialog as a screen would; `onClose` watches the dialog store being closed. */
async function open(kind: CreateKind, fallbackWorkspaceId?: string) {
  const onClose = vi.fn();
  useCreateDialogStore.getState().open(kind, fallbackWorkspaceId);
  useCreateDialogStore.subscribe((s) => s.kind === null && onClose());
  render(<CreateDialogHost actions={CREATE_ACTIONS} />);
  await screen.findByTestId('create-dialog');
  return { onClose, user: userEvent.setup() };
}

describe('the create dialogs the features register', () => {
  beforeEach(() => {
    useAppStore.setState({ ...initialAppState(), activeWorkspaceId: 'ws-1' });
    createChannel.mockReset();
    createDirect.mockReset();
  });

  it('creates a private channel with the chosen members and opens it', async () => {
    createChannel.mockResolvedValue({ id: 'c-new' });
    const { user, onClose } = await open('channel');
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
    const { user, onClose } = await open(kind);
    if (kind === 'channel') await user.type(screen.getByLabelText('Channel name'), 'ops');
    else await user.click(screen.getByRole('button', { name: /Mona Manager/ }));
    await user.click(screen.getByRole('button', { name: 'Create' }));
    expect((await screen.findByRole('alert')).textContent).toBe(text);
    expect(onClose).not.toHaveBeenCalled();
  });

  it('creates in the workspace the opening screen names when none is active', async () => {
    createChannel.mockResolvedValue({ id: 'c-new' });
    useAppStore.setState({ activeWorkspaceId: null });
    const { user } = await open('channel', 'ws-of-channel');
    await user.type(screen.getByLabelText('Channel name'), 'ops');
    await user.click(screen.getByRole('button', { name: 'Create' }));
    expect(createChannel).toHaveBeenCalledWith({ name: 'ops', workspaceId: 'ws-of-channel', type: 'public', memberIds: [] });
  });

  it('needs a member for a direct message and shows a server failure under the form, keeping the choice', async () => {
    createDirect.mockRejectedValue(new Error('Members must belong to the organisation'));
    const { user, onClose } = await open('direct');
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
    const { user } = await open('direct');
    await user.click(screen.getByRole('button', { name: /Mona Manager/ }));
    await user.click(screen.getByRole('button', { name: 'Create' }));
    expect(useAppStore.getState()).toMatchObject({ activeView: 'dm', activeChannelId: 'd-new' });
  });

  it('creates a project with its initial members and opens it', async () => {
    createProject.mockResolvedValue({ id: 'p-new' });
    const { user } = await open('project');
    screen.getByText('Create a project and choose its initial members.');
    await user.type(screen.getByLabelText('Project name'), 'Launch');
    await user.click(screen.getByRole('button', { name: /Erin External/ }));
    await user.click(screen.getByRole('button', { name: 'Create' }));
    expect(createProject).toHaveBeenCalledWith({ name: 'Launch', workspaceId: 'ws-1', memberIds: ['u-erin'] });
    expect(useAppStore.getState()).toMatchObject({ activeView: 'project', activeProjectId: 'p-new' });
  });

  describe('a meeting', () => {
    const field = (ms: number) => {
      const d = new Date(ms);
      const two = (n: number) => String(n).padStart(2, '0');
      return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}T${two(d.getHours())}:${two(d.getMinutes())}`;
    };
    const button = (name: string) => screen.getByRole<HTMLButtonElement>('button', { name });

    it('"Start now" needs only a title and starts it with the invitees, then opens the meeting', async () => {
      createMeeting.mockResolvedValue({ id: 'm-new', type: 'meeting' });
      const { user } = await open('meeting');
      screen.getByText('Start an instant meeting or schedule one for later.');
      screen.getByText("Invite members — they'll be notified when the meeting starts.");
      expect([button('Start now').disabled, button('Schedule').disabled]).toEqual([true, true]);
      await user.type(screen.getByLabelText('Meeting title'), ' Standup ');
      await user.type(screen.getByLabelText('Description (optional)'), 'Daily');
      await user.click(screen.getByRole('button', { name: /Mona Manager/ }));
      expect([button('Start now').disabled, button('Schedule').disabled]).toEqual([false, true]);
      await user.click(button('Start now'));
      expect(createMeeting).toHaveBeenCalledWith({ title: 'Standup', description: 'Daily', workspaceId: 'ws-1', scheduledAt: null, inviteeIds: ['u-mona'], call: false });
      expect(useAppStore.getState()).toMatchObject({ activeView: 'meeting', activeMeetingId: 'm-new' });
    });

    it('"Schedule" sends the chosen time; a voice room opens the voice view', async () => {
      createMeeting.mockResolvedValue({ id: 'v-new', type: 'voice_room' });
      const { user } = await open('meeting');
      await user.type(screen.getByLabelText('Meeting title'), 'Review');
      const at = Date.now() + 3 * 86_400_000;
      fireEvent.change(screen.getByLabelText('Date and time'), { target: { value: field(at) } });
      await user.click(button('Schedule'));
      expect(createMeeting.mock.calls.at(-1)![0].scheduledAt).toBe(new Date(field(at)).toISOString());
      expect(useAppStore.getState()).toMatchObject({ activeView: 'voice' });
    });

    it('refuses a time more than a minute past with "Pick a future date and time."', async () => {
      const { user } = await open('meeting');
      await user.type(screen.getByLabelText('Meeting title'), 'Late');
      fireEvent.change(screen.getByLabelText('Date and time'), { target: { value: field(Date.now() - 5 * 60_000) } });
      screen.getByText('Pick a future date and time.');
      expect([button('Schedule').disabled, button('Start now').disabled]).toEqual([true, false]);
    });
  });
});
