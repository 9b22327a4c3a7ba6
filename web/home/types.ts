/** A to-do of the member's own, kept apart from project tasks. */
export interface PersonalTodo {
  id: string;
  title: string;
  dueDate?: string | null;
  completedAt?: string | null;
}

/** A meeting as the home screens read it. */
export type { Meeting } from '../calls';

