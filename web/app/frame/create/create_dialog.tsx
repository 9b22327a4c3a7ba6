import { useState, type FormEvent } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input, cn } from '@zentrova-one/ui';
import { humanizeError } from '../../api';
import { useCreateChannel, useCreateDirectChannel } from '../../../messaging/queries';
import { useCreateProject } from '../../../projects/queries';
import { useAppStore } from '../../navigation';
import { MemberPicker } from '../members/components/member_picker';
import { useMemberDirectory } from '../members/use_member_directory';
import { useCreateDialogStore } from './create_dialog_store';
import { CHANNEL_NAME_MAX, EMPTY_CREATE_FORM, channelMemberIds, createReady, type CreateForm, type CreateKind } from './create_form';

export const CREATE_DIALOG_TEXT = {
  channel: { title: 'Create channel', description: 'Create a public or private space for your team.', failed: "Couldn't create the channel." },
  direct: { title: 'New direct message', description: 'Choose one or more organisation members.', failed: "Couldn't start the conversation." },
  project: { title: 'Create project', description: 'Create a project and choose its initial members.', failed: undefined },
  channelName: 'Channel name',
  projectName: 'Project name',
  privateChannel: 'Private channel',
  members: 'Members',
  create: 'Create',
  creating: 'Creating…',
  cancel: 'Cancel',
};
const T = CREATE_DIALOG_TEXT;

/** Makes the record of a kind and answers the view and parameters to open. */
export type CreateAction = (form: CreateForm, workspaceId: string | null) => Promise<{ view: string; params: Record<string, string> }>;

function useCreateActions(extra: Partial<Record<CreateKind, CreateAction>>): Partial<Record<CreateKind, CreateAction>> {
  const channel = useCreateChannel();
  const direct = useCreateDirectChannel();
  const project = useCreateProject();
  return {
    channel: async (form, workspaceId) => {
      const type = form.private ? 'private' : 'public';
      const made = await channel.mutateAsync({ name: form.name.trim(), workspaceId, type, memberIds: channelMemberIds(form) });
      return { view: 'channel', params: { channelId: made.id } };
    },
    direct: async (form) => {
      const made = await direct.mutateAsync(form.memberIds);
      return { view: 'dm', params: { channelId: made.id } };
    },
    project: async (form, workspaceId) => {
      const made = await project.mutateAsync({ name: form.name.trim(), workspaceId, memberIds: form.memberIds });
      return { view: 'project', params: { projectId: made.id } };
    },
    ...extra,
  };
}

export interface CreateDialogProps {
  kind: CreateKind | null;
  onClose(): void;
  /** Further kinds built by other features (a project, for one). */
  actions?: Partial<Record<CreateKind, CreateAction>>;
}

/** The quick actions' create dialog: a channel, a direct message or a project, then its view. */
export function CreateDialog({ kind, onClose, actions = {} }: CreateDialogProps) {
  const [form, setForm] = useState<CreateForm>(EMPTY_CREATE_FORM);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const directory = useMemberDirectory();
  const create = useCreateActions(actions);
  const activeWorkspaceId = useAppStore((s) => s.activeWorkspaceId);
  const fallbackWorkspaceId = useCreateDialogStore((s) => s.fallbackWorkspaceId);
  const workspaceId = activeWorkspaceId ?? fallbackWorkspaceId;

  const reset = () => {
    setForm(EMPTY_CREATE_FORM);
    setError(null);
    setBusy(false);
  };
  const close = () => {
    reset();
    onClose();
  };

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    const action = kind ? create[kind] : undefined;
    if (!kind || !action || !createReady(kind, form) || busy) return;
    setBusy(true);
    setError(null);
    try {
      const target = await action(form, workspaceId);
      close();
      useAppStore.getState().setActiveView(target.view, target.params);
    } catch (failure) {
      setError(humanizeError(failure, T[kind].failed));
      setBusy(false);
    }
  };

  const texts = kind ? T[kind] : T.channel;
  const showsName = kind === 'channel' || kind === 'project';
  const showsMembers = kind === 'direct' || kind === 'project' || (kind === 'channel' && form.private);

  return (
    <Dialog open={kind !== null} onOpenChange={(open) => !open && close()}>
      <DialogContent data-testid="create-dialog" className="max-w-lg">
        <DialogHeader>
          <DialogTitle>{texts.title}</DialogTitle>
          <DialogDescription>{texts.description}</DialogDescription>
        </DialogHeader>
        <form onSubmit={submit} className="flex flex-col gap-4">
          {showsName && (
            <label className="flex flex-col gap-1.5 text-sm font-medium text-text">
              {kind === 'project' ? T.projectName : T.channelName}
              <Input autoFocus maxLength={CHANNEL_NAME_MAX} value={form.name} onChange={(e) => setForm({ ...form, name: e.target.value })} />
            </label>
          )}
          {kind === 'channel' && (
            <button
              type="button"
              role="switch"
              aria-checked={form.private}
              onClick={() => setForm({ ...form, private: !form.private })}
              className="flex items-center justify-between gap-3 text-sm font-medium text-text"
            >
              {T.privateChannel}
              <span className={cn('flex h-5 w-9 items-center rounded-full p-0.5 transition-colors', form.private ? 'bg-primary' : 'bg-border')}>
                <span className={cn('size-4 rounded-full bg-white shadow transition-transform', form.private && 'translate-x-4')} />
              </span>
            </button>
          )}
          {showsMembers && (
            <div className="flex flex-col gap-1.5">
              <span className="text-sm font-medium text-text">{T.members}</span>
              <MemberPicker
                options={directory.options}
                loading={directory.isLoading}
                selected={form.memberIds}
                onChange={(memberIds) => setForm({ ...form, memberIds })}
              />
            </div>
          )}
          {error && <p role="alert" className="text-sm text-error">{error}</p>}
          <div className="flex justify-end gap-2">
            <Button type="button" variant="secondary" onClick={close}>{T.cancel}</Button>
            <Button type="submit" disabled={!kind || !createReady(kind, form) || busy || !create[kind]}>{busy ? T.creating : T.create}</Button>
          </div>
        </form>
      </DialogContent>
    </Dialog>
  );
}
