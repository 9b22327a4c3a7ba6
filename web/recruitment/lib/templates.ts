/** The template editor's form and the body it sends. */
import type { TemplateBody } from '../types';

export interface TemplateForm {
  name: string;
  description: string;
  difficulty: string;
  duration: string;
  categories: string;
  questions: Array<{ question: string; category: string }>;
}

/** Rows with a non-blank question only, numbered from 0 among the kept rows; empty texts left out. */
export function templateBody(form: TemplateForm): TemplateBody {
  const duration = Number(form.duration);
  const description = form.description.trim();
  return {
    name: form.name.trim(),
    ...(description ? { description } : {}),
    config: {
      difficulty: form.difficulty,
      duration: Number.isFinite(duration) ? duration : 0,
      categories: form.categories.split(',').map((c) => c.trim()).filter(Boolean),
    },
    questions: form.questions
      .filter((q) => q.question.trim())
      .map((q, sortOrder) => ({ question: q.question.trim(), ...(q.category.trim() ? { category: q.category.trim() } : {}), sortOrder })),
  };
}
