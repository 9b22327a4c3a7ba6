// The console's Organisation section: the organisation's card and its workspaces, with "New workspace".
import { useState, type FormEvent } from 'react';
import { Building2, Layers, Mail, Plus, RotateCw, X } from 'lucide-react';
import { Badge, Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input } from '@zentrova-one/ui';
import { formatCalendarDate } from '@zentrova-one/kit';
import { humanizeError } from '../../../app/api';
import { useRoles, useWorkspaces } from '../../../app/members';
import { PermissionGate, usePermissions } from '../../../app/permissions';
import { useActiveOrganisation, useOrganisations } from '../../../app/query';
import { useCreateWorkspace, useInvitations, useResendInvitation, useRevokeInvitation } from '../../queries';
import type { Invitation, Workspace } from '../../types';
import { AdminPanelCard, AdminSectionHeader } from './admin_cards';
import { AdminDataTable, type AdminTableColumn } from './admin_data_table';

export const ORGANISATION_TEXT = {
  title: 'Organisation',
  platform: 'Platform',
  workspaces: 'Workspaces',
  workspacesDescription: 'Workspaces group channels, projects and meetings inside this organisation.',
  name: 'Name',
  created: 'Created',
  empty: 'No workspaces',
  newWorkspace: 'New workspace',
  createTitle: 'Create workspace',
  createDescription: 'Workspaces organise channels, projects and meetings.',
  namePlaceholder: 'e.g. Engineering',
  create: 'Create',
  creating: 'Creating…',
  createFailed: 'Couldn\u2019t create the workspace.',
  invitations: 'Invitations',
  invitationsDescription: 'Pending and historical member invitations for this organisation.',
  email: 'Email',
  role: 'Role',
  status: 'Status',
  expires: 'Expires',
  actions: 'Actions',
  resend: 'Resend invitation',
  revoke: 'Revoke invitation',
  noInvitations: 'No invitations',
};

export function AdminOrganisationSection() {
  const { id } = useActiveOrganisation();
  const organisations = useOrganisations();
  const organisation = organisations.data?.find((o) => o.id === id);
  return (
    <div className="flex flex-col gap-4">
      <AdminSectionHeader title={ORGANISATION_TEXT.title} />
      {organisation && (
        <AdminPanelCard title={organisation.name} icon={Building2} badge={organisation.isPlatform ? <Badge variant="secondary">{ORGANISATION_TEXT.platform}</Badge> : undefined}>
          <p className="text-sm text-text-muted">{organisation.slug}</p>
        </AdminPanelCard>
      )}
      <WorkspacesCard />
      <PermissionGate permission="admin.user.manage">
        <InvitationsCard />
      </PermissionGate>
    </div>
  );
}

const WORKSPACE_COLUMNS: AdminTableColumn<Workspace>[] = [
  { id: 'name', header: ORGANISATION_TEXT.name },
  { id: 'createdAt', header: ORGANISATION_TEXT.created, render: (w) => formatCalendarDate(w.createdAt.slice(0, 10)) },
];
const workspaceSearchText = (w: Workspace) => w.name;

export function WorkspacesCard() {
  const { canAny } = usePermissions();
  const workspaces = useWorkspaces();
  const [creating, setCreating] = useState(false);
  const mayCreate = canAny(['admin.organization.settings', 'collaboration.workspace.manage']);
  return (
    <AdminPanelCard
      title={ORGANISATION_TEXT.workspaces}
      icon={Layers}
      badge={<Badge variant="secondary">{workspaces.data?.length ?? 0}</Badge>}
      actions={
        mayCreate && (
          <Button size="sm" onClick={() => setCreating(true)}>
            <Plus className="h-4 w-4" aria-hidden />
            {ORGANISATION_TEXT.newWorkspace}
          </Button>
        )
      }
    >
      <p className="text-sm text-text-muted">{ORGANISATION_TEXT.workspacesDescription}</p>
      <AdminDataTable
        rows={workspaces.data ?? []}
        columns={WORKSPACE_COLUMNS}
        rowKey={(w) => w.id}
        label={ORGANISATION_TEXT.workspaces}
        loading={workspaces.isPending}
        error={workspaces.isError}
        retry={() => void workspaces.refetch()}
        searchText={workspaceSearchText}
        exportName="workspaces"
        emptyTitle={ORGANISATION_TEXT.empty}
      />
      {creating && <CreateWorkspaceDialog onClose={() => setCreating(false)} />}
    </AdminPanelCard>
  );
}

export function CreateWorkspaceDialog({ onClose }: { onClose: () => void }) {
  const [name, setName] = useState('');
  const create = useCreateWorkspace();
  const submit = (e: FormEvent) => {
    e.preventDefault();
    const trimmed = name.trim();
    if (!trimmed || create.isPending) return;
    create.mutate({ name: trimmed }, { onSuccess: () => { setName(''); onClose(); } });
  };
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{ORGANISATION_TEXT.createTitle}</DialogTitle>
          <DialogDescription>{ORGANISATION_TEXT.createDescription}</DialogDescription>
        </DialogHeader>
        <form onSubmit={submit} className="flex flex-col gap-3">
          <label className="flex flex-col gap-1 text-sm">
            {ORGANISATION_TEXT.name}
            <Input value={name} placeholder={ORGANISATION_TEXT.namePlaceholder} onChange={(e) => setName(e.target.value)} autoFocus />
          </label>
          {create.isError && <p role="alert" className="text-sm text-error">{humanizeError(create.error, ORGANISATION_TEXT.createFailed)}</p>}
          <Button type="submit" disabled={!name.trim() || create.isPending}>
            {create.isPending ? ORGANISATION_TEXT.creating : ORGANISATION_TEXT.create}
          </Button>
        </form>
      </DialogContent>
    </Dialog>
  );
}

const STATUS_BADGE = { pending: 'warning', accepted: 'default' } as const;

export function InvitationsCard() {
  const invitations = useInvitations();
  const roles = useRoles();
  const resend = useResendInvitation();
  const revoke = useRevokeInvitation();
  const roleName = (id: string) => {
    const name = roles.data?.find((r) => r.id === id)?.name;
    return name ? name.replace(/_/g, ' ') : null;
  };
  const columns: AdminTableColumn<Invitation>[] = [
    { id: 'email', header: ORGANISATION_TEXT.email },
    { id: 'role', header: ORGANISATION_TEXT.role, value: (i) => roleName(i.roleId) },
    {
      id: 'status',
      header: ORGANISATION_TEXT.status,
      render: (i) => <Badge variant={STATUS_BADGE[i.status as keyof typeof STATUS_BADGE] ?? 'secondary'}>{i.status}</Badge>,
    },
    { id: 'expiresAt', header: ORGANISATION_TEXT.expires, render: (i) => formatCalendarDate(i.expiresAt.slice(0, 10)) },
    {
      id: 'actions',
      header: ORGANISATION_TEXT.actions,
      unsortable: true,
      noExport: true,
      render: (i) =>
        i.status === 'pending' && (
          <span className="flex gap-1">
            <Button variant="ghost" size="sm" aria-label={ORGANISATION_TEXT.resend} title={ORGANISATION_TEXT.resend} disabled={resend.isPending} onClick={() => resend.mutate(i.id)}>
              <RotateCw className="h-4 w-4" aria-hidden />
            </Button>
            <Button variant="ghost" size="sm" aria-label={ORGANISATION_TEXT.revoke} title={ORGANISATION_TEXT.revoke} disabled={revoke.isPending} onClick={() => revoke.mutate(i.id)}>
              <X className="h-4 w-4" aria-hidden />
            </Button>
          </span>
        ),
    },
  ];
  return (
    <AdminPanelCard title={ORGANISATION_TEXT.invitations} icon={Mail} badge={<Badge variant="secondary">{invitations.data?.length ?? 0}</Badge>}>
      <p className="text-sm text-text-muted">{ORGANISATION_TEXT.invitationsDescription}</p>
      <AdminDataTable
        rows={invitations.data ?? []}
        columns={columns}
        rowKey={(i) => i.id}
        label={ORGANISATION_TEXT.invitations}
        loading={invitations.isPending}
        error={invitations.isError}
        retry={() => void invitations.refetch()}
        searchText={(i) => `${i.email} ${i.status}`}
        exportName="invitations"
        emptyTitle={ORGANISATION_TEXT.noInvitations}
      />
    </AdminPanelCard>
  );
}
