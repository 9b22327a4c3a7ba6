// The role editor: name, category, description, two-factor, the catalogue's permissions by module and the data-scope rows.
import { useState } from 'react';
import { Plus, X } from 'lucide-react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input } from '@zentrova-one/ui';
import { humanizeError } from '../../../app/api';
import { useCreateRole, usePermissionCatalogue, useUpdateRole } from '../../queries';
import { ADMIN_MANAGED_ROLE_CATEGORIES } from '../../lib/roles';
import { SCOPE_OPTIONS, catalogueGroups, editorStateOf, roleWriteBody, type RoleEditorState } from '../../lib/role_editor';
import type { Role, RoleCategory } from '../../types';

export const ROLE_EDITOR_TEXT = {
  createTitle: 'Create role',
  createDescription: 'Create a custom role and assign permissions.',
  editTitle: 'Edit role',
  editDescription: "Update the role's name, permissions and data scopes.",
  name: 'Name',
  namePlaceholder: 'e.g. content_editor',
  category: 'Category',
  description: 'Description',
  descriptionPlaceholder: 'Optional',
  onboardingNote: 'Employee and member access is managed through the appropriate onboarding workflow, not through administrative role creation.',
  mfa: 'Require two-factor authentication',
  mfaNote: 'Members holding this role must enrol an authenticator at their next sign-in.',
  permissions: 'Permissions',
  scopes: 'Data scopes',
  addScope: ' Add',
  modulePlaceholder: 'Module, e.g. hrms',
  scope: 'Scope',
  removeScope: 'Remove scope',
  noScopes: 'No data scopes. Members with this role will have no scoped data access.',
  create: 'Create role',
  save: 'Save changes',
  saving: 'Saving...',
  cancel: 'Cancel',
  failed: "Couldn't save the role.",
};

const field = 'h-9 rounded-md border border-border bg-surface px-2 text-sm text-text';

/** `role` null creates a new role. */
export function RoleEditorDialog({ role, onClose }: { role: Role | null; onClose: () => void }) {
  const [state, setState] = useState<RoleEditorState>(() => editorStateOf(role));
  const [error, setError] = useState<string | null>(null);
  const catalogue = usePermissionCatalogue();
  const create = useCreateRole();
  const update = useUpdateRole();
  const saving = create.isPending || update.isPending;
  const set = (patch: Partial<RoleEditorState>) => setState((s) => ({ ...s, ...patch }));
  const toggle = (id: string) =>
    setState((s) => {
      const next = new Set(s.permissionIds);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return { ...s, permissionIds: next };
    });
  const setScope = (i: number, patch: Partial<{ module: string; scope: string }>) =>
    setState((s) => ({ ...s, scopes: s.scopes.map((row, j) => (j === i ? { ...row, ...patch } : row)) }));

  const submit = async () => {
    setError(null);
    const body = roleWriteBody(state);
    try {
      if (role) await update.mutateAsync({ roleId: role.id, body });
      else await create.mutateAsync(body);
      onClose();
    } catch (e) {
      setError(humanizeError(e, ROLE_EDITOR_TEXT.failed));
    }
  };

  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent className="max-h-[90vh] overflow-y-auto">
        <DialogHeader>
          <DialogTitle>{role ? ROLE_EDITOR_TEXT.editTitle : ROLE_EDITOR_TEXT.createTitle}</DialogTitle>
          <DialogDescription>{role ? ROLE_EDITOR_TEXT.editDescription : ROLE_EDITOR_TEXT.createDescription}</DialogDescription>
        </DialogHeader>
        <div className="grid gap-3">
          <label className="grid gap-1 text-sm font-medium">
            {ROLE_EDITOR_TEXT.name}
            <Input value={state.name} placeholder={ROLE_EDITOR_TEXT.namePlaceholder} onChange={(e) => set({ name: e.target.value })} />
          </label>
          <label className="grid gap-1 text-sm font-medium">
            {ROLE_EDITOR_TEXT.category}
            <select className={field} value={state.roleCategory} onChange={(e) => set({ roleCategory: e.target.value as RoleCategory })}>
              {ADMIN_MANAGED_ROLE_CATEGORIES.map((c) => (
                <option key={c} value={c}>
                  {c}
                </option>
              ))}
            </select>
          </label>
          <label className="grid gap-1 text-sm font-medium">
            {ROLE_EDITOR_TEXT.description}
            <Input value={state.description} placeholder={ROLE_EDITOR_TEXT.descriptionPlaceholder} onChange={(e) => set({ description: e.target.value })} />
          </label>
          <p className="text-xs text-text-secondary">{ROLE_EDITOR_TEXT.onboardingNote}</p>
          <label className="flex items-start gap-2 text-sm">
            <input type="checkbox" checked={state.mfaRequired} onChange={(e) => set({ mfaRequired: e.target.checked })} />
            <span>
              <span className="font-medium">{ROLE_EDITOR_TEXT.mfa}</span>
              <span className="block text-xs text-text-secondary">{ROLE_EDITOR_TEXT.mfaNote}</span>
            </span>
          </label>
          <fieldset>
            <legend className="text-sm font-semibold">{ROLE_EDITOR_TEXT.permissions}</legend>
            {catalogueGroups(catalogue.data ?? []).map((g) => (
              <div key={g.module} className="mt-2">
                <h4 className="text-xs font-semibold tracking-wide text-text-secondary">{g.title}</h4>
                <div className="grid grid-cols-2 gap-1">
                  {g.permissions.map((p) => (
                    <label key={p.id} className="flex items-center gap-2 text-sm">
                      <input type="checkbox" checked={state.permissionIds.has(p.id)} onChange={() => toggle(p.id)} />
                      {p.label}
                    </label>
                  ))}
                </div>
              </div>
            ))}
          </fieldset>
          <fieldset>
            <div className="flex items-center justify-between">
              <legend className="text-sm font-semibold">{ROLE_EDITOR_TEXT.scopes}</legend>
              <Button size="sm" variant="ghost" onClick={() => set({ scopes: [...state.scopes, { module: '', scope: 'organisation' }] })}>
                <Plus aria-hidden />
                {ROLE_EDITOR_TEXT.addScope}
              </Button>
            </div>
            {state.scopes.length === 0 ? (
              <p className="text-sm text-text-secondary">{ROLE_EDITOR_TEXT.noScopes}</p>
            ) : (
              state.scopes.map((row, i) => (
                <div key={i} className="mt-1 flex items-center gap-2">
                  <Input value={row.module} placeholder={ROLE_EDITOR_TEXT.modulePlaceholder} onChange={(e) => setScope(i, { module: e.target.value })} />
                  <select aria-label={ROLE_EDITOR_TEXT.scope} className={field} value={row.scope} onChange={(e) => setScope(i, { scope: e.target.value })}>
                    {SCOPE_OPTIONS.map((s) => (
                      <option key={s} value={s}>
                        {s}
                      </option>
                    ))}
                  </select>
                  <Button size="icon" variant="ghost" aria-label={ROLE_EDITOR_TEXT.removeScope} onClick={() => set({ scopes: state.scopes.filter((_, j) => j !== i) })}>
                    <X aria-hidden />
                  </Button>
                </div>
              ))
            )}
          </fieldset>
          {error && (
            <p role="alert" className="text-sm text-error">
              {error}
            </p>
          )}
          <div className="flex justify-end gap-2">
            <Button variant="ghost" onClick={onClose}>
              {ROLE_EDITOR_TEXT.cancel}
            </Button>
            <Button disabled={!state.name.trim() || saving} onClick={() => void submit()}>
              {saving ? ROLE_EDITOR_TEXT.saving : role ? ROLE_EDITOR_TEXT.save : ROLE_EDITOR_TEXT.create}
            </Button>
          </div>
        </div>
      </DialogContent>
    </Dialog>
  );
}
