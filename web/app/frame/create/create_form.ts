import { canAny, type PermissionUser } from '@zentrova-one/authorization';

/** What the create dialog can make. */
import type { CreateKind } from '../../manifest';

export type { CreateKind };

export interface CreateForm {
  name: string;
  private: boolean;
  memberIds: string[];
}

export const EMPTY_CREATE_FORM: CreateForm = { name: '', private: false, memberIds: [] };

export const CHANNEL_NAME_MAX = 80;

/** Whether "Create" may be pressed: a channel or project needs a name, a direct message a member. */
export function createReady(kind: CreateKind, form: CreateForm): boolean {
  if (kind === 'direct') return form.memberIds.length > 0;
  const name = form.name.trim();
  return name.length > 0 && name.length <= CHANNEL_NAME_MAX;
}

/** The members sent with a channel: only a private channel takes chosen members. */
export function channelMemberIds(form: CreateForm): string[] {
  return form.private ? [...form.memberIds] : [];
}

export interface QuickAction {
  kind: CreateKind | 'canvas';
  label: string;
}

const QUICK_ACTIONS: ReadonlyArray<QuickAction & { permission: string }> = [
  { kind: 'direct', label: 'New message', permission: 'collaboration.message.send' },
  { kind: 'channel', label: 'Create channel', permission: 'collaboration.channel.create' },
  { kind: 'project', label: 'Create project', permission: 'collaboration.project.create' },
  { kind: 'canvas', label: 'New canvas', permission: 'collaboration.canvas.create' },
];

/** The sidebar's quick actions the member may take, in menu order; `kinds` limits them to what is built. */
export function quickActionsFor(user: PermissionUser | null | undefined, kinds: ReadonlySet<QuickAction['kind']>): QuickAction[] {
  return QUICK_ACTIONS.filter((a) => kinds.has(a.kind) && canAny(user, [a.permission])).map(({ kind, label }) => ({ kind, label }));
}
