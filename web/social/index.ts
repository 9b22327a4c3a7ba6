// Social media engine: its own navigation, the workspace overview and the post lists.
export { socialFeature } from './feature';
