// The console's Organisation section: the organisation's card and its workspaces, with "New workspace".
import { useState, type FormEvent } from 'react';
import { Building2, Layers, Plus } from 'lucide-react';
import { Badge, Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input } from '@zentrova-one/ui';
import { formatCalendarDate } from '@zentrova-one/kit';
import { humanizeError } from '../../../app/api';
import { useWorkspaces } from '../../../app/members';
import { usePermissions } from '../../../app/permissions';
import { useActiveOrganisation, useOrganisations } from '../../../app/query';
import { useCreateWorkspace } from '../../queries';
import type { Workspace } from '../../types';
import { AdminPanelCard, AdminSectionHeader } from './admin_cards';
import { AdminDataTable, type AdminTableColumn } from './admin_data_table';

export const ORGANISATION_TEXT = {
  title: 'Organisation',
  description: 'Workspaces, invitations, clients and organisation lifecycle.',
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
};

export function AdminOrganisationSection() {
  const { id } = useActiveOrganisation();
  const organisations = useOrganisations();
  const organisation = organisations.data?.find((o) => o.id === id);
  return (
    <div className="flex flex-col gap-4">
      <AdminSectionHeader title={ORGANISATION_TEXT.title} description={ORGANISATION_TEXT.description} />
      {organisation && (
        <AdminPanelCard title={organisation.name} icon={Building2} badge={organisation.isPlatform ? <Badge variant="secondary">{ORGANISATION_TEXT.platform}</Badge> : undefined}>
          <p className="text-sm text-text-muted">{organisation.slug}</p>
        </AdminPanelCard>
      )}
      <WorkspacesCard />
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
