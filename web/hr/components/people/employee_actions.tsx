// The actions of an employee card or row: view, edit, invite, deactivate, activate and terminate, by right and state.
import { useState } from 'react';
import { MoreHorizontal } from 'lucide-react';
import { Button, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, toast } from '@zentrova-one/ui';
import { setActiveView, setActiveViewByName } from '../../../app/navigation';
import { usePermissions } from '../../../app/permissions';
import type { User } from '../../../app/api';
import { useUpdateEmployee } from '../../queries';
import { cardActions, type DraftRow } from '../../lib/people/directory';
import type { Employee } from '../../types';
import { EmployeeEditorDialog } from './employee_editor_dialog';
import { InviteDialog } from './invite_dialog';

export const ACTION_TEXT = {
  menu: 'Employee actions',
  view: 'View profile',
  edit: 'Edit',
  deactivate: 'Deactivate',
  terminate: 'Terminate',
  updateFailed: "Couldn't update the employee.",
};

export function EmployeeActions({ employee, users, drafts }: { employee: Employee; users: ReadonlyMap<string, User>; drafts: readonly DraftRow[] }) {
  const { can } = usePermissions();
  const actions = cardActions(employee, users, { edit: can('hrms.employee.edit'), remove: can('hrms.employee.delete') });
  const [editing, setEditing] = useState(false);
  const [inviting, setInviting] = useState(false);
  const update = useUpdateEmployee();
  const setStatus = (status: 'active' | 'inactive') =>
    update.mutate({ id: employee.id, body: { status } }, { onError: () => status === 'active' && toast.error(ACTION_TEXT.updateFailed) });
  return (
    <>
      <DropdownMenu>
        <DropdownMenuTrigger asChild>
          <Button variant="ghost" size="icon" className="size-8" aria-label={ACTION_TEXT.menu}>
            <MoreHorizontal aria-hidden />
          </Button>
        </DropdownMenuTrigger>
        <DropdownMenuContent align="end">
          <DropdownMenuItem onSelect={() => setActiveView('employee-detail', { employeeId: employee.id })}>{ACTION_TEXT.view}</DropdownMenuItem>
          {actions.edit && <DropdownMenuItem onSelect={() => setEditing(true)}>{ACTION_TEXT.edit}</DropdownMenuItem>}
          {actions.invite && <DropdownMenuItem onSelect={() => setInviting(true)}>{actions.invite}</DropdownMenuItem>}
          {actions.deactivate && <DropdownMenuItem onSelect={() => setStatus('inactive')}>{ACTION_TEXT.deactivate}</DropdownMenuItem>}
          {actions.activate && <DropdownMenuItem onSelect={() => setStatus('active')}>{actions.activate}</DropdownMenuItem>}
          {actions.terminate && <DropdownMenuItem onSelect={() => setActiveViewByName('offboarding', { employeeId: employee.id })}>{ACTION_TEXT.terminate}</DropdownMenuItem>}
        </DropdownMenuContent>
      </DropdownMenu>
      <EmployeeEditorDialog open={editing} onOpenChange={setEditing} employee={employee} availableDrafts={drafts} />
      {inviting && <InviteDialog employee={employee} onClose={() => setInviting(false)} />}
    </>
  );
}
