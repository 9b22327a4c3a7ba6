import { useMemberDirectory } from '../../app/members';
import { CreateRecordDialog } from '../../app/create';
import type { CreateDialogProps } from '../../app/manifest';
import { useCreateProject } from '../queries';

export const CREATE_PROJECT_TEXT = { title: 'Create project', description: 'Create a project and choose its initial members.' };

/** "Create project" with its initial members; then the project. */
export function CreateProjectDialog({ onClose }: CreateDialogProps) {
  const project = useCreateProject();
  const directory = useMemberDirectory();
  return (
    <CreateRecordDialog
      layout="project"
      texts={CREATE_PROJECT_TEXT}
      directory={directory}
      onClose={onClose}
      create={async (form, workspaceId) => {
        const made = await project.mutateAsync({ name: form.name.trim(), workspaceId, memberIds: form.memberIds });
        return { view: 'project', params: { projectId: made.id } };
      }}
    />
  );
}
