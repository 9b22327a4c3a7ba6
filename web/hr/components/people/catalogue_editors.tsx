// The department and designation editors, and the notice that a record with employees cannot be deleted.
import { useEffect, useState } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '@zentrova-one/ui';
import { humanizeError } from '../../../app/api';
import { useCreateDepartment, useCreateDesignation, useDepartments, useUpdateDepartment, useUpdateDesignation } from '../../queries';
import type { Department, Designation, Employee } from '../../types';
import { CheckField, SelectField, TextField, fullNameOf } from './fields';

/** Name (title) trimmed; an empty description (level) left out on create and sent as null on edit. */
export function departmentBody(form: { name: string; description: string; isActive: boolean }, editing: boolean): Record<string, unknown> {
  const description = form.description.trim();
  if (!editing) return { name: form.name.trim(), ...(description ? { description } : {}) };
  return { name: form.name.trim(), description: description || null, isActive: form.isActive };
}

export function designationBody(form: { title: string; level: string; departmentId: string; isActive: boolean }, editing: boolean): Record<string, unknown> {
  const level = form.level.trim();
  if (!editing) return { title: form.title.trim(), ...(level ? { level } : {}), ...(form.departmentId ? { departmentId: form.departmentId } : {}) };
  return { title: form.title.trim(), level: level || null, departmentId: form.departmentId || null, isActive: form.isActive };
}

function EditorFrame({ title, description, children, valid, saving, editing, onSave, onClose, error }: {
  title: string; description: string; children: React.ReactNode; valid: boolean; saving: boolean; editing: boolean; onSave: () => void; onClose: () => void; error: string | null;
}) {
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{title}</DialogTitle>
          <DialogDescription>{description}</DialogDescription>
        </DialogHeader>
        <div className="flex flex-col gap-3">{children}</div>
        {error && <p role="alert" className="text-sm text-error">{error}</p>}
        <div className="flex justify-end gap-2">
          <Button variant="ghost" onClick={onClose}>Cancel</Button>
          <Button disabled={!valid || saving} onClick={onSave}>{editing ? 'Save' : 'Create'}</Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}

export function DepartmentEditor({ department, onClose }: { department: Department | null; onClose: () => void }) {
  const [form, setForm] = useState({ name: '', description: '', isActive: true });
  const [error, setError] = useState<string | null>(null);
  const create = useCreateDepartment();
  const update = useUpdateDepartment();
  useEffect(() => setForm({ name: department?.name ?? '', description: department?.description ?? '', isActive: department?.isActive !== false }), [department]);
  const save = async () => {
    try {
      if (department) await update.mutateAsync({ id: department.id, body: departmentBody(form, true) });
      else await create.mutateAsync(departmentBody(form, false));
      onClose();
    } catch (e) {
      setError(humanizeError(e));
    }
  };
  return (
    <EditorFrame title={department ? 'Edit department' : 'Create department'} description="Departments group employees for reporting and scoping." valid={Boolean(form.name.trim())} saving={create.isPending || update.isPending} editing={Boolean(department)} onSave={() => void save()} onClose={onClose} error={error}>
      <TextField label="Name *" value={form.name} onChange={(name) => setForm((f) => ({ ...f, name }))} />
      <TextField label="Description" value={form.description} onChange={(description) => setForm((f) => ({ ...f, description }))} />
      {department && <CheckField label="Active" checked={form.isActive} onChange={(isActive) => setForm((f) => ({ ...f, isActive }))} />}
    </EditorFrame>
  );
}

export function DesignationEditor({ designation, onClose }: { designation: Designation | null; onClose: () => void }) {
  const departments = useDepartments();
  const [form, setForm] = useState({ title: '', level: '', departmentId: '', isActive: true });
  const [error, setError] = useState<string | null>(null);
  const create = useCreateDesignation();
  const update = useUpdateDesignation();
  useEffect(
    () => setForm({ title: designation?.title ?? designation?.name ?? '', level: designation?.level ?? '', departmentId: designation?.departmentId ?? '', isActive: designation?.isActive !== false }),
    [designation],
  );
  const save = async () => {
    try {
      if (designation) await update.mutateAsync({ id: designation.id, body: designationBody(form, true) });
      else await create.mutateAsync(designationBody(form, false));
      onClose();
    } catch (e) {
      setError(humanizeError(e));
    }
  };
  return (
    <EditorFrame title={designation ? 'Edit designation' : 'Create designation'} description="Designations describe job titles and levels." valid={Boolean(form.title.trim())} saving={create.isPending || update.isPending} editing={Boolean(designation)} onSave={() => void save()} onClose={onClose} error={error}>
      <TextField label="Title *" value={form.title} onChange={(title) => setForm((f) => ({ ...f, title }))} />
      <SelectField label="Department" value={form.departmentId} onChange={(departmentId) => setForm((f) => ({ ...f, departmentId }))} choices={[{ value: '', label: 'No department' }, ...(departments.data ?? []).map((d) => ({ value: d.id, label: d.name }))]} />
      <TextField label="Level" placeholder="e.g. L3, Senior" value={form.level} onChange={(level) => setForm((f) => ({ ...f, level }))} />
      {designation && <CheckField label="Active" checked={form.isActive} onChange={(isActive) => setForm((f) => ({ ...f, isActive }))} />}
    </EditorFrame>
  );
}

export interface GuardNotice {
  title: string;
  text: string;
  lines: string[];
}

export function GuardDialog({ notice, onClose }: { notice: GuardNotice; onClose: () => void }) {
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{notice.title}</DialogTitle>
          <DialogDescription>{notice.text}</DialogDescription>
        </DialogHeader>
        {notice.lines.length > 0 && (
          <ul className="list-disc pl-5 text-sm">
            {notice.lines.map((l, i) => <li key={i}>{l}</li>)}
          </ul>
        )}
        <div className="flex justify-end">
          <Button onClick={onClose}>Understood</Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}

export const employeeLabel = (e: Employee) => fullNameOf(e) || e.workEmail || e.id;
