/** The workspace's templates tab: the list of interview templates and their editor. */
import { useState } from 'react';
import { useConfirm } from '@zentrova-one/kit';
import { Badge, Button, Card, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, EmptyState, Input, toast } from '@zentrova-one/ui';
import { humanizeError } from '../../app/api';
import { usePermissions } from '../../app/permissions';
import { templateBody, type TemplateForm } from '../lib/templates';
import { useCreateInterviewTemplate, useDeleteInterviewTemplate, useInterviewTemplates, useUpdateInterviewTemplate } from '../queries';
import type { InterviewTemplate } from '../types';
import { Field, selectClass } from './form_parts';

export const TEMPLATES_TEXT = {
  hidden: 'Templates hidden', hiddenText: "You don't have permission to view interview templates.", title: 'Interview templates', create: 'New template',
  noDescription: 'No description', edit: 'Edit', remove: 'Delete', removeAsk: (name: string) => `Delete the template "${name}"?`, empty: 'No templates',
  emptyText: 'Create a template to reuse for AI interviews.', newTitle: 'New interview template', newText: 'Create a reusable AI interview template.',
  editTitle: 'Edit template', editText: 'Update this template and its questions.', name: 'Name', namePlaceholder: 'e.g. Senior Frontend Screen', description: 'Description',
  descriptionPlaceholder: 'What this template is for', difficulty: 'Difficulty', duration: 'Duration (min)', categories: 'Categories (comma-separated)',
  categoriesPlaceholder: 'e.g. frontend, algorithms, leadership', questions: 'Questions', question: 'Question', category: 'Category', add: 'Add', saved: 'Saved',
  createButton: 'Create', updateButton: 'Update', removeQuestion: 'Remove question',
};
const T = TEMPLATES_TEXT;

export function TemplatesTab() {
  const can = usePermissions().can;
  const templates = useInterviewTemplates();
  const remove = useDeleteInterviewTemplate();
  const { confirm, dialog } = useConfirm();
  if (!can('interview.template.view')) return <EmptyState title={T.hidden} description={T.hiddenText} />;
  const list = templates.data ?? [];
  return (
    <Card className="p-4">
      <div className="mb-3 flex items-center justify-between">
        <h2 className="font-semibold">{T.title} <Badge variant="secondary">{list.length}</Badge></h2>
        {can('interview.template.create') ? <TemplateEditor /> : null}
      </div>
      {list.length ? (
        <ul className="flex flex-col gap-2">
          {list.map((t) => (
            <li key={t.id} className="flex items-start justify-between gap-3 rounded-md border border-border p-3">
              <div>
                <p className="font-medium">{t.name}</p>
                <p className="text-sm text-text-secondary">{t.description || T.noDescription}</p>
                <div className="mt-1 flex flex-wrap gap-1">
                  <Badge variant="secondary">{t.config.difficulty ?? 'medium'}</Badge>
                  <Badge variant="secondary">{`${t.config.duration ?? 60} min`}</Badge>
                  {(t.config.categories ?? []).map((c) => <Badge key={c}>{c}</Badge>)}
                </div>
              </div>
              <div className="flex gap-1">
                {can('interview.template.edit') ? <TemplateEditor template={t} /> : null}
                {can('interview.template.delete') ? (
                  <Button size="sm" variant="ghost" onClick={async () => {
                    if (await confirm({ message: T.removeAsk(t.name), confirmLabel: T.remove })) remove.mutate(t.id, { onError: (e) => toast.error(humanizeError(e)) });
                  }}>{T.remove}</Button>
                ) : null}
              </div>
            </li>
          ))}
        </ul>
      ) : <EmptyState title={T.empty} description={T.emptyText} />}
      {dialog}
    </Card>
  );
}

const formOf = (t?: InterviewTemplate): TemplateForm => ({
  name: t?.name ?? '', description: t?.description ?? '', difficulty: t?.config.difficulty ?? 'medium', duration: String(t?.config.duration ?? 60),
  categories: (t?.config.categories ?? []).join(', '), questions: (t?.questions ?? []).map((q) => ({ question: q.question, category: q.category ?? '' })),
});

function TemplateEditor({ template }: { template?: InterviewTemplate }) {
  const [open, setOpen] = useState(false);
  const [form, setForm] = useState<TemplateForm>(() => formOf(template));
  const [saved, setSaved] = useState(false);
  const create = useCreateInterviewTemplate();
  const update = useUpdateInterviewTemplate();
  const saving = create.isPending || update.isPending;
  const save = async () => {
    try {
      const body = templateBody(form);
      if (template) await update.mutateAsync({ id: template.id, body });
      else await create.mutateAsync(body);
      setSaved(true);
      setTimeout(() => {
        setSaved(false);
        setOpen(false);
        if (!template) setForm(formOf());
      }, 400);
    } catch (error) {
      toast.error(humanizeError(error));
    }
  };
  const setQuestion = (i: number, key: 'question' | 'category', value: string) =>
    setForm((f) => ({ ...f, questions: f.questions.map((q, j) => (j === i ? { ...q, [key]: value } : q)) }));
  return (
    <>
      <Button size="sm" variant={template ? 'ghost' : 'default'} onClick={() => { setForm(formOf(template)); setOpen(true); }}>{template ? T.edit : T.create}</Button>
      <Dialog open={open} onOpenChange={setOpen}>
        <DialogContent className="max-h-[90vh] overflow-y-auto">
          <DialogHeader>
            <DialogTitle>{template ? T.editTitle : T.newTitle}</DialogTitle>
            <DialogDescription>{template ? T.editText : T.newText}</DialogDescription>
          </DialogHeader>
          <form className="flex flex-col gap-3" onSubmit={(e) => { e.preventDefault(); void save(); }}>
            <Field label={T.name} required>{(id) => <Input id={id} value={form.name} placeholder={T.namePlaceholder} onChange={(e) => setForm({ ...form, name: e.target.value })} />}</Field>
            <Field label={T.description}>{(id) => <Input id={id} value={form.description} placeholder={T.descriptionPlaceholder} onChange={(e) => setForm({ ...form, description: e.target.value })} />}</Field>
            <div className="grid grid-cols-2 gap-3">
              <Field label={T.difficulty}>{(id) => <select id={id} className={selectClass} value={form.difficulty} onChange={(e) => setForm({ ...form, difficulty: e.target.value })}><option value="easy">Easy</option><option value="medium">Medium</option><option value="hard">Hard</option></select>}</Field>
              <Field label={T.duration}>{(id) => <Input id={id} type="number" min={5} value={form.duration} onChange={(e) => setForm({ ...form, duration: e.target.value })} />}</Field>
            </div>
            <Field label={T.categories}>{(id) => <Input id={id} value={form.categories} placeholder={T.categoriesPlaceholder} onChange={(e) => setForm({ ...form, categories: e.target.value })} />}</Field>
            <span className="text-sm font-medium">{T.questions}</span>
            {form.questions.map((q, i) => (
              <div key={i} className="flex gap-2">
                <Input aria-label={T.question} placeholder={T.question} value={q.question} onChange={(e) => setQuestion(i, 'question', e.target.value)} />
                <Input aria-label={T.category} placeholder={T.category} value={q.category} onChange={(e) => setQuestion(i, 'category', e.target.value)} className="w-32" />
                <Button type="button" variant="ghost" size="sm" aria-label={T.removeQuestion} onClick={() => setForm({ ...form, questions: form.questions.filter((_, j) => j !== i) })}>×</Button>
              </div>
            ))}
            <Button type="button" variant="secondary" size="sm" className="self-start" onClick={() => setForm({ ...form, questions: [...form.questions, { question: '', category: '' }] })}>{T.add}</Button>
            <div className="flex items-center justify-end gap-2">
              {saved ? <span role="status" className="text-sm text-success">{T.saved}</span> : null}
              <Button type="submit" disabled={saving || !form.name.trim()}>{template ? T.updateButton : T.createButton}</Button>
            </div>
          </form>
        </DialogContent>
      </Dialog>
    </>
  );
}
