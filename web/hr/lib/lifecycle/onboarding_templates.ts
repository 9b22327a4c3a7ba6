import type { OnboardingTemplate } from '../../types';

/** The template editor's form and the body it sends. */

export interface TemplateTaskDraft {
  title: string;
  category: string;
  description: string;
  dueDaysOffset: string;
}

export interface TemplateDraft {
  name: string;
  description: string;
  tasks: TemplateTaskDraft[];
}

export const emptyTask = (): TemplateTaskDraft => ({ title: '', category: '', description: '', dueDaysOffset: '' });

/** A template as the editor starts from it: its tasks in their order; a new one from nothing. */
export function draftOf(template: OnboardingTemplate | null): TemplateDraft {
  if (!template) return { name: '', description: '', tasks: [] };
  const tasks = [...(template.tasks ?? [])].sort((a, b) => (a.sortOrder ?? 0) - (b.sortOrder ?? 0));
  return {
    name: template.name ?? '',
    description: template.description ?? '',
    tasks: tasks.map((t) => ({ title: t.title ?? '', category: t.category ?? '', description: t.description ?? '', dueDaysOffset: t.dueDaysOffset === undefined || t.dueDaysOffset === null ? '' : String(t.dueDaysOffset) })),
  };
}

/** Saving waits for a name and a title on every task. */
export const templateReady = (d: TemplateDraft): boolean => d.name.trim() !== '' && d.tasks.every((t) => t.title.trim() !== '');

/** The trimmed name, the description and each task's fields when not empty, the due offset as a number, and the position as `sortOrder`. */
export function templateBody(d: TemplateDraft): Record<string, unknown> {
  const text = (v: string) => v.trim();
  return {
    name: text(d.name),
    ...(text(d.description) ? { description: text(d.description) } : {}),
    tasks: d.tasks.map((t, i) => {
      const due = Number(t.dueDaysOffset);
      return {
        title: text(t.title),
        ...(text(t.description) ? { description: text(t.description) } : {}),
        ...(text(t.category) ? { category: text(t.category) } : {}),
        ...(t.dueDaysOffset.trim() !== '' && Number.isFinite(due) ? { dueDaysOffset: due } : {}),
        sortOrder: i,
      };
    }),
  };
}
