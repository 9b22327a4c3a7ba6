// Growth engine: the feature definition, its REST table and query keys.
export { growthFeature } from './feature';
